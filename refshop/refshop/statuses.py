"""The shop's "/change_status.php": an order's new status, heard from the host.

The plug-in percent-encodes the host's own bytes (the Mazovia code page, where
"ł" is 0x92), so the order identifier and the remarks are decoded to bytes
first: bytes that are UTF-8 are read as UTF-8, any others as the host's code
page. The remarks' bytes are kept as they arrived (hex), so that a reader can
check them byte for byte. With a workstation number the call carries two "s":
the status first, the workstation last.
"""

import urllib.parse

from refshop import texts
from refshop.answer import ScriptError, ok

# The host's code page: code page 437 with the 18 Polish letters in place.
_POLISH = {0x86: "ą", 0x8D: "ć", 0x8F: "Ą", 0x90: "Ę", 0x91: "ę", 0x92: "ł", 0x95: "Ć",
           0x98: "Ś", 0x9C: "Ł", 0x9E: "ś", 0xA0: "Ź", 0xA1: "Ż", 0xA2: "ó", 0xA3: "Ó",
           0xA4: "ń", 0xA5: "Ń", 0xA6: "ź", 0xA7: "ż"}


def host_text(raw):
    """Text of bytes from the host: UTF-8 when they are, else the host's code page."""
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return "".join(_POLISH.get(b) or bytes([b]).decode("cp437") for b in raw)


def raw_values(query, name):
    """Every value of the parameter `name`, percent-decoded to bytes, in order."""
    values = []
    for part in query.split("&"):
        key, _, value = part.partition("=")
        if urllib.parse.unquote_to_bytes(key.replace("+", " ")) == name.encode():
            values.append(urllib.parse.unquote_to_bytes(value.replace("+", " ")))
    return values


def _integer(name, raw):
    try:
        return int(raw.decode("ascii"))
    except (UnicodeDecodeError, ValueError):
        raise ScriptError(texts.PARAM_NUMBER.format(param=name, value=host_text(raw))) from None


def change_status(call):
    """Records the status change with the time, the workstation, the remarks and the customer."""
    query = call.query
    ids = raw_values(query, "id")
    if not ids or not ids[0]:
        raise ScriptError(texts.PARAM_MISSING.format(param="id"))
    s = raw_values(query, "s")
    if not s:
        raise ScriptError(texts.PARAM_MISSING.format(param="s"))
    status = _integer("s", s[0])
    workstation = _integer("s", s[-1]) if len(s) > 1 else None
    remarks = (raw_values(query, "uwagi") or [None])[0]
    customer = raw_values(query, "nrKontr")
    customer = _integer("nrKontr", customer[0]) if customer else None
    order_id = host_text(ids[0])
    call.store.record_status(order_id, status, workstation,
                             host_text(remarks) if remarks is not None else None,
                             remarks.hex() if remarks is not None else None, customer)
    return ok(texts.STATUS_SAVED.format(status=status, order=order_id))


def history(rows):
    """The status changes by order, in the order each order was first heard of:
    [(order_id, [change, ...])]."""
    orders = {}
    for row in rows:
        orders.setdefault(row["order_id"], []).append(row)
    return list(orders.items())
