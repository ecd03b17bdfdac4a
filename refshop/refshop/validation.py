"""Checking an arrived document against its XML Schema.

The schemas are the ones in docs/schemas of the source tree, one per
document; a document whose name has no schema (an image, a test file) is not
checked. lxml (Debian's python3-lxml) does the validation. The first error
names the schema's message with the line and column where it was found.
"""

import os
import re

from lxml import etree

SCHEMA_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                          "docs", "schemas")

_SCHEMA_BY_NAME = (
    (re.compile(r"data\.xml"), "data.xsd"),
    (re.compile(r"towary\.xml"), "towary.xsd"),
    (re.compile(r"upd\.xml"), "upd.xsd"),
    (re.compile(r"Cennik([1-9]|10)\.xml"), "cennik.xsd"),
    (re.compile(r"product\.xml"), "product.xsd"),
    (re.compile(r"kontrahent\.xml"), "kontrahent.xsd"),
    # The order file the order script answers, as the plug-in stores it.
    (re.compile(r"zamowienia\.(txt|xml)"), "orders.xsd"),
)

_compiled = {}


def schema_for(name):
    """The schema file for a document name, or None when it has none."""
    for pattern, schema in _SCHEMA_BY_NAME:
        if pattern.fullmatch(name):
            return schema
    return None


def _schema(file_name):
    if file_name not in _compiled:
        _compiled[file_name] = etree.XMLSchema(etree.parse(os.path.join(SCHEMA_DIR, file_name)))
    return _compiled[file_name]


def first_violation(data, name):
    """None when the document fits its schema (or has none), else (message, line, column)."""
    schema_file = schema_for(name)
    if schema_file is None:
        return None
    schema = _schema(schema_file)
    document = etree.fromstring(data, etree.XMLParser(resolve_entities=False, no_network=True,
                                                      huge_tree=True)).getroottree()
    if schema.validate(document):
        return None
    error = schema.error_log[0]
    return error.message, error.line, error.column + 1
