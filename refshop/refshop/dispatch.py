"""One script call, from the request target to the recorded answer.

The order of the checks: the script must exist (else 404), the key must be
right, then a fixed answer set for the script wins over the script itself. A
connection check ("sprawdzenie=1", what `devhost check-shop` sends) stops
after the key: it is answered "OK" and changes nothing. Key
faults and script errors are answered "ERR ..." with status 200, so that the
plug-in reads and shows them; every call is recorded, the key masked.
"""

import sys
import traceback

from refshop import auth, routing, texts
from refshop.answer import Answer, ScriptError, err, ok
from refshop.scripts import SCRIPTS, ScriptCall

METHODS = ("GET", "POST")


def answer_request(store, config, scheme, method, target):
    path, query = routing.split_target(target)
    params = routing.parse_query(query)
    script = routing.route(path, config.script_dir, SCRIPTS)
    verdict = None
    if method not in METHODS:
        answer = err(texts.BAD_METHOD.format(method=method), 405)
    elif script is None:
        answer = err(texts.UNKNOWN_SCRIPT.format(path=path), 404)
    else:
        verdict, reason = auth.check_key(params, config.auth_key)
        if verdict != auth.OK:
            answer = err(reason)
        elif ("sprawdzenie", "1") in params:
            answer = ok(texts.CHECKED.format(script=script))
        else:
            answer = _run(store, config, script, params, query)
    store.record_request(scheme, method, routing.mask_target(target), path, script,
                         routing.mask_params(params), verdict, answer.status, answer.text)
    return answer


def _run(store, config, script, params, query):
    fixed = store.fixed_answer(script)
    if fixed is not None:
        return Answer(fixed["text"] or "", fixed["status"])
    try:
        return SCRIPTS[script](ScriptCall(script, params, store, config, query))
    except ScriptError as e:
        return err(e.reason)
    except Exception as e:  # a fault of the shop itself: say so, keep serving
        traceback.print_exc(file=sys.stderr)
        return err(texts.INTERNAL.format(error=e), 500)
