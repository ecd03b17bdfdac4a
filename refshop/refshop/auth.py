"""The authentication key check of every script call.

The plug-in sends "authKey=<key>" when it has a key and "noAuthKey=1" when it has
none. A shop with a key accepts only that key; a shop without one accepts only
"noAuthKey=1", so that a key the shop does not expect shows up as an error.
"""

import hmac

from refshop import texts

OK = "ok"


def check_key(params, configured_key):
    """(result, reason): result "ok" or a short name of the fault, reason its Polish text."""
    keys = [v for k, v in params if k == "authKey"]
    no_key = any(k == "noAuthKey" and v == "1" for k, v in params)
    if len(keys) > 1:
        return "repeated", texts.KEY_REPEATED
    if configured_key is None:
        if keys:
            return "unexpected", texts.KEY_NOT_USED
        return (OK, None) if no_key else ("missing", texts.KEY_MISSING)
    if keys:
        if hmac.compare_digest(keys[0].encode("utf-8"), configured_key.encode("utf-8")):
            return OK, None
        return "wrong", texts.KEY_WRONG
    if no_key:
        return "refused_no_key", texts.KEY_REQUIRED
    return "missing", texts.KEY_MISSING
