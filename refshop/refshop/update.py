"""The update script ("/update.php"): stocks and prices of "upd.xml" applied to the shop.

The document holds update elements of products the shop has from a catalogue, and
maybe sale units and the current promotional prices. A product the shop does not
hold is counted, not added: the update never creates products. A sale unit (an
element with "mnoznik" or "symbol_oryg") is kept apart from its product, keyed by
the element's id and the unit's own symbol, so that a unit's price never overwrites
the product's.
"""

import json

from refshop import catalogue, catalogue_db, texts
from refshop.answer import ok

# Attributes of the update form that change a product the shop holds.
UPDATE_COLUMNS = (
    "symbol", "index_code", "warehouse", "group_id", "category", "vat", "stock", "unit",
    "key", "expiry", "min_stock", "pack_quantity", "mass", "changed", "producer",
    "short_name",
)
UNIT_ATTRIBUTES = ("mnoznik", "symbol_oryg")


def is_unit(record):
    return any(a in record["attributes"] for a in UNIT_ATTRIBUTES)


def _held(db, product_id):
    return db.execute("SELECT 1 FROM products WHERE id = ?", (product_id,)).fetchone() is not None


def _update_product(db, product):
    values = dict(zip(UPDATE_COLUMNS, catalogue_db.column_values(product, UPDATE_COLUMNS)))
    changes = {c: v for c, v in values.items() if v is not None}
    if changes:
        db.execute("UPDATE products SET %s WHERE id = ?"
                   % ", ".join("%s = ?" % c for c in changes),
                   list(changes.values()) + [product["id"]])
    for level, (net, gross) in product["prices"].items():
        db.execute("INSERT INTO prices (product, level, net, gross) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (product, level) DO UPDATE SET "
                   "net = COALESCE(excluded.net, net), gross = COALESCE(excluded.gross, gross)",
                   (product["id"], level, net, gross))


def _store_unit(db, unit):
    attributes = unit["attributes"]
    multiplier = attributes.get("mnoznik")
    db.execute(
        "INSERT INTO units (product, symbol, original_symbol, multiplier, stock, unit, vat, "
        "attributes) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (product, symbol) DO UPDATE SET "
        "original_symbol = excluded.original_symbol, multiplier = excluded.multiplier, "
        "stock = excluded.stock, unit = excluded.unit, vat = excluded.vat, "
        "attributes = excluded.attributes",
        (unit["id"], unit["symbol"], attributes.get("symbol_oryg"),
         float(multiplier) if multiplier is not None else None, unit["stock"], unit["unit"],
         unit["vat"], json.dumps(attributes, ensure_ascii=False)))
    db.execute("DELETE FROM unit_prices WHERE product = ? AND symbol = ?",
               (unit["id"], unit["symbol"]))
    db.executemany(
        "INSERT INTO unit_prices (product, symbol, level, net, gross) VALUES (?, ?, ?, ?, ?)",
        [(unit["id"], unit["symbol"], level, net, gross)
         for level, (net, gross) in unit["prices"].items()])


def apply_updates(db, found):
    """Change what the shop holds from the sections of "upd.xml"; the counts
    (products, units, unknown)."""
    products = units = unknown = 0
    for record in found["produkty"]:
        if not _held(db, record["id"]):
            unknown += 1
        elif is_unit(record):
            _store_unit(db, record)
            units += 1
        else:
            _update_product(db, record)
            products += 1
    if "CennikiPromocyjne" in found:
        catalogue_db.replace_promotions(db, found["CennikiPromocyjne"])
    return products, units, unknown


def summary(found, products, units, unknown):
    parts = [texts.count_phrase(products, "products")]
    if units:
        parts.append(texts.count_phrase(units, "units"))
    if unknown:
        parts.append(texts.count_phrase(unknown, "unknown_products"))
    if "CennikiPromocyjne" in found:
        parts.append(texts.count_phrase(len(found["CennikiPromocyjne"]), "promotions"))
    return texts.UPDATED.format(parts=", ".join(parts))


def update_catalogue(call):
    found = call.document("upd.xml", catalogue.UPDATE_SECTIONS)
    with call.store.transaction() as db:
        text = summary(found, *apply_updates(db, found))
        call.store.record_import(db, call.script, "upd.xml", text)
    return ok(text)
