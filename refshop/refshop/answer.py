"""The answer of a script: what the plug-in reads back as its answer file.

A script answers one line: "OK", a space and a payload, or "ERR", a space and a
reason. The plug-in skips "OK" and the one character after it, so the payload of
"OK 12" is "12"; everything after "ERR" is shown to the operator.
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Answer:
    text: str  # the body, without its final line end
    status: int = 200  # HTTP status; the plug-in reads the body of a 200 answer

    def body(self):
        """The bytes sent: UTF-8 without a byte-order mark, ending with a line end;
        an empty text is an empty body."""
        if self.text and not self.text.endswith("\n"):
            return (self.text + "\n").encode("utf-8")
        return self.text.encode("utf-8")


def ok(payload=""):
    return Answer("OK " + payload if payload else "OK")


def err(reason, status=200):
    return Answer("ERR " + reason, status)


class ScriptError(Exception):
    """Raised inside a script to end it with an "ERR" answer."""

    def __init__(self, reason):
        super().__init__(reason)
        self.reason = reason
