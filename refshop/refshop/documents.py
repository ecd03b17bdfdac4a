"""Reading the XML documents that arrive over FTP.

A document must be UTF-8 without a byte-order mark, well-formed and valid
against its schema (docs/schemas); the reason
for refusing one names the line and column where it goes wrong, as the parser
counts them (lines and columns from 1). The tree keeps the line of every
element, so that the import can say where a value is wrong.
"""

import os
import re
import xml.parsers.expat
from dataclasses import dataclass, field

from refshop import texts, validation

BOM = b"\xef\xbb\xbf"
_DECLARED_ENCODING = re.compile(rb"""^<\?xml[^>]*\bencoding\s*=\s*["']([^"']*)["']""")


class DocumentError(Exception):
    """A document refused; str() is the reason in Polish."""


@dataclass
class Element:
    tag: str
    attrs: dict
    line: int
    children: list = field(default_factory=list)
    text: str = ""

    def get(self, name, default=None):
        return self.attrs.get(name, default)


def read_document(path, name=None):
    """The root element of the document at path; DocumentError when it is refused."""
    name = name or os.path.basename(path)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        raise DocumentError(texts.DOC_MISSING.format(
            name=name, directory=os.path.dirname(path))) from None
    return parse_document(data, name)


def parse_document(data, name):
    if not data:
        raise DocumentError(texts.DOC_EMPTY.format(name=name))
    if data.startswith(BOM):
        raise DocumentError(texts.DOC_BOM.format(name=name))
    _check_utf8(data, name)
    declared = _DECLARED_ENCODING.match(data)
    if declared and declared.group(1).decode("ascii", "replace").lower() != "utf-8":
        raise DocumentError(texts.DOC_ENCODING.format(
            name=name, encoding=declared.group(1).decode("ascii", "replace")))
    root = _TreeBuilder(name).parse(data)
    violation = validation.first_violation(data, name)
    if violation:
        message, line, column = violation
        raise DocumentError(texts.DOC_INVALID.format(
            name=name, reason=message, line=line, column=column))
    return root


def check_document(data, name):
    """None when the document would be accepted, else the reason."""
    try:
        parse_document(data, name)
    except DocumentError as e:
        return str(e)
    return None


def _check_utf8(data, name):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as e:
        before = data[:e.start]
        line = before.count(b"\n") + 1
        line_start = before.rfind(b"\n") + 1
        column = len(before[line_start:].decode("utf-8")) + 1
        raise DocumentError(texts.DOC_NOT_UTF8.format(
            name=name, line=line, column=column)) from None


class _TreeBuilder:
    def __init__(self, name):
        self.name = name
        self.parser = xml.parsers.expat.ParserCreate("utf-8")
        self.parser.buffer_text = True
        self.parser.StartElementHandler = self._start
        self.parser.EndElementHandler = self._end
        self.parser.CharacterDataHandler = self._text
        self.stack = []
        self.root = None

    def parse(self, data):
        try:
            self.parser.Parse(data, True)
        except xml.parsers.expat.ExpatError as e:
            raise DocumentError(texts.DOC_MALFORMED.format(
                name=self.name, reason=xml.parsers.expat.ErrorString(e.code),
                line=e.lineno, column=e.offset + 1)) from None
        return self.root

    def _start(self, tag, attrs):
        element = Element(tag, attrs, self.parser.CurrentLineNumber)
        if self.stack:
            self.stack[-1].children.append(element)
        else:
            self.root = element
        self.stack.append(element)

    def _end(self, tag):
        self.stack.pop()

    def _text(self, data):
        if self.stack:
            self.stack[-1].text += data
