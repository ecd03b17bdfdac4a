"""Price lists: "Cennik1.xml" to "Cennik10.xml" arriving over FTP in the
price-list directory (the plug-in's second server set).

A list is a document of the usual frame whose root "katalog" holds one
"produkt" element per product, with its discounted prices "cena" and "cena2"
and its discount "rabat". No script is called for it: the shop reads a list as
it arrives. An accepted list replaces what the shop held under its number; a
refused one changes nothing, and the reason is its check result in the file
list.
"""

import re

from refshop import texts
from refshop.answer import ScriptError
from refshop.documents import DocumentError, parse_document
from refshop.elements import Reader
from refshop.store import now

LIST_NAME = re.compile(r"^Cennik([1-9]|10)\.xml$")

ITEM_COLUMNS = ("product", "symbol", "index_code", "warehouse", "name", "price", "price2",
                "discount", "vat", "stock", "group_id", "unit", "category")


def list_number(directory, name, price_list_dir):
    """The list number of a file that arrived in directory, or None when it is no price list."""
    if directory != price_list_dir:
        return None
    match = LIST_NAME.match(name)
    return int(match.group(1)) if match else None


def read_item(r, e):
    r.children(e, set())
    return {"product": r.identifier(e), "symbol": r.text(e, "symbol"),
            "index_code": r.text(e, "indeks"), "warehouse": r.integer(e, "idmag"),
            "name": r.text(e, "nazwa"), "price": r.number(e, "cena", required=True),
            "price2": r.number(e, "cena2", required=True),
            "discount": r.number(e, "rabat", required=True), "vat": r.text(e, "vat"),
            "stock": r.number(e, "dostepny"), "group_id": r.integer(e, "grupa"),
            "unit": r.text(e, "jm"), "category": r.integer(e, "kategoria")}


def read_price_list(data, name):
    """The items of a list, in document order; DocumentError or ScriptError when refused."""
    root = parse_document(data, name)
    r = Reader(name)
    if root.tag != "katalog":
        raise ScriptError(texts.DOC_ROOT.format(name=name, found=root.tag, expected="katalog"))
    items, seen = [], set()
    for element in r.children(root, {"produkt"}):
        item = read_item(r, element)
        if item["product"] in seen:
            r.fail(element, texts.DUPLICATE_ID.format(tag=element.tag, id=item["product"]))
        seen.add(item["product"])
        items.append(item)
    return items


def receive(store, number, data, name):
    """Keeps the list under its number; None when accepted, else the reason it was refused."""
    try:
        items = read_price_list(data, name)
    except DocumentError as e:
        return str(e)
    except ScriptError as e:
        return e.reason
    with store.transaction() as db:
        db.execute("DELETE FROM price_list_items WHERE list = ?", (number,))
        db.executemany(
            "INSERT INTO price_list_items (list, position, %s) VALUES (?, ?, %s)"
            % (", ".join(ITEM_COLUMNS), ", ".join("?" * len(ITEM_COLUMNS))),
            [[number, position] + [item[c] for c in ITEM_COLUMNS]
             for position, item in enumerate(items, 1)])
        db.execute("INSERT INTO price_lists (number, received, products) VALUES (?, ?, ?) "
                   "ON CONFLICT (number) DO UPDATE SET received = excluded.received, "
                   "products = excluded.products", (number, now(), len(items)))
    return None
