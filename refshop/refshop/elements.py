"""Reading the values of one element of an uploaded document.

Numbers are written by the plug-in with a decimal point ("%.2f"); anything else
in a numeric attribute (a comma, "nan", an empty text) is refused with the line
of the element, since the shop could not use it.
"""

import re

from refshop import texts
from refshop.answer import ScriptError

_NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
_INTEGER = re.compile(r"^-?\d+$")
_DATE = re.compile(r"^\d{4}-\d{2}-\d{2}$")


class Reader:
    """Reads attributes of the elements of one document, naming it in every refusal."""

    def __init__(self, document):
        self.document = document

    def fail(self, element, reason):
        raise ScriptError(texts.CONTENT_ERROR.format(
            name=self.document, line=element.line, reason=reason))

    def text(self, element, attr, required=False):
        value = element.get(attr)
        if value is None and required:
            self.fail(element, texts.ATTR_MISSING.format(tag=element.tag, attr=attr))
        return value

    def number(self, element, attr, required=False):
        value = self.text(element, attr, required)
        if value is None:
            return None
        if not _NUMBER.match(value):
            self.fail(element, texts.ATTR_NUMBER.format(tag=element.tag, attr=attr, value=value))
        return float(value)

    def integer(self, element, attr, required=False):
        value = self.text(element, attr, required)
        if value is None:
            return None
        if not _INTEGER.match(value):
            self.fail(element, texts.ATTR_NUMBER.format(tag=element.tag, attr=attr, value=value))
        return int(value)

    def identifier(self, element, attr="id", required=True):
        """A record identifier such as "0100042": digits, kept as text (leading zeros count)."""
        value = self.text(element, attr, required)
        if value is not None and not _INTEGER.match(value):
            self.fail(element, texts.ATTR_ID.format(tag=element.tag, attr=attr, value=value))
        return value

    def date(self, element, attr):
        value = self.text(element, attr)
        if value is not None and not _DATE.match(value):
            self.fail(element, texts.ATTR_DATE.format(tag=element.tag, attr=attr, value=value))
        return value

    def children(self, element, allowed):
        """The children of element, each of a tag in allowed."""
        for child in element.children:
            if child.tag not in allowed:
                self.fail(child, texts.UNKNOWN_ELEMENT.format(tag=child.tag, parent=element.tag))
        return element.children

    def child_text(self, element, tag):
        for child in element.children:
            if child.tag == tag:
                return child.text
        return None
