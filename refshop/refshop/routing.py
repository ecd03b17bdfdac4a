"""From a request target to a script path.

The plug-in joins host, script directory and script path with "%s/%s%s", so a
directory ending in "/" gives doubled slashes ("/katalog_skryptow//import.php");
runs of slashes count as one.
"""

import re
import urllib.parse

MASK = "***"


def normalise(path):
    return re.sub("/+", "/", path) or "/"


def split_target(target):
    """(path, query) of a request target, the path percent-decoded and normalised."""
    raw_path, _, query = target.partition("?")
    return normalise(urllib.parse.unquote(raw_path)), query


def parse_query(query):
    """Every parameter in order, repeated names kept (the status change sends "s" twice)."""
    return urllib.parse.parse_qsl(query, keep_blank_values=True, errors="replace")


def mask_params(params):
    return [[k, MASK if k == "authKey" else v] for k, v in params]


def mask_target(target):
    """The target with the value of every authKey replaced, for the request log."""
    return re.sub(r"([?&]authKey=)[^&]*", r"\1" + MASK, target)


def script_prefix(script_dir):
    """The path under which the scripts lie: "" for the root, else "/dir" without a final slash."""
    return normalise("/" + script_dir.strip("/")).rstrip("/")


def route(path, script_dir, scripts):
    """The script path ("/import.php") that path calls, or None."""
    prefix = script_prefix(script_dir)
    if not path.startswith(prefix + "/"):
        return None
    script = path[len(prefix):]
    return script if script in scripts else None
