"""Writing the records of the catalogue documents into the shop's database.

A catalogue replaces what its sections describe: a section present in
"data.xml" replaces that part of the shop, a section left out leaves it alone.
Products and customers keep the shop's own number across imports, since a push
answered it to the host.
"""

import json

PRODUCT_COLUMNS = (
    "symbol", "index_code", "warehouse", "name", "group_id", "category", "vat", "stock",
    "photo", "changed", "mass", "producer", "expiry", "short_name", "inactive",
    "description", "unit", "key", "min_stock", "pack_quantity",
)
CUSTOMER_COLUMNS = (
    "symbol", "name", "address", "street", "house", "postal_code", "city", "tax_number",
    "surname", "email", "phone", "info3", "price_level", "term", "discount",
    "balance_limit", "quantity1", "payer", "payment",
)
def column_values(record, columns):
    renamed = dict(record, group_id=record.get("group"))
    return [renamed.get(c) for c in columns]


def _upsert(db, table, columns, record):
    """Insert or update the row of record["id"]; the shop number stays, a new row gets
    the next one."""
    values = column_values(record, columns)
    assignments = ", ".join("%s = excluded.%s" % (c, c) for c in columns + ("attributes",))
    db.execute(
        "INSERT INTO %s (id, shop_number, %s, attributes) VALUES "
        "(?, (SELECT COALESCE(MAX(shop_number), 0) + 1 FROM %s), %s, ?) "
        "ON CONFLICT (id) DO UPDATE SET %s"
        % (table, ", ".join(columns), table, ", ".join("?" * len(columns)), assignments),
        [record["id"]] + values + [json.dumps(record["attributes"], ensure_ascii=False)])
    return db.execute("SELECT shop_number FROM %s WHERE id = ?" % table,
                      (record["id"],)).fetchone()[0]


def _replace_fields(db, kind, owner, fields):
    db.execute("DELETE FROM extra_fields WHERE owner_kind = ? AND owner = ?", (kind, owner))
    db.executemany(
        "INSERT INTO extra_fields (owner_kind, owner, position, field_id, data_type, label, "
        "value) VALUES (?, ?, ?, ?, ?, ?, ?)",
        [(kind, owner, i, f["field_id"], f["data_type"], f["label"], f["value"])
         for i, f in enumerate(fields, 1)])


def store_product(db, product):
    number = _upsert(db, "products", PRODUCT_COLUMNS, product)
    pid = product["id"]
    db.execute("DELETE FROM prices WHERE product = ?", (pid,))
    db.executemany("INSERT INTO prices (product, level, net, gross) VALUES (?, ?, ?, ?)",
                   [(pid, level, net, gross) for level, (net, gross) in product["prices"].items()])
    db.execute("DELETE FROM photos WHERE product = ?", (pid,))
    db.executemany("INSERT INTO photos (product, position, file) VALUES (?, ?, ?)",
                   [(pid, position, name) for position, name in product["photos"]])
    _replace_fields(db, "product", pid, product["fields"])
    return number


def store_customer(db, customer):
    number = _upsert(db, "customers", CUSTOMER_COLUMNS, customer)
    _replace_fields(db, "customer", customer["id"], customer["fields"])
    return number


def _keep_only(db, table, ids, kind):
    """Remove the rows of table (and what hangs on them) whose id is not in ids."""
    gone = [row[0] for row in db.execute("SELECT id FROM %s" % table) if row[0] not in ids]
    for rid in gone:
        db.execute("DELETE FROM %s WHERE id = ?" % table, (rid,))
        db.execute("DELETE FROM extra_fields WHERE owner_kind = ? AND owner = ?", (kind, rid))
        if kind == "product":
            for table in ("prices", "photos", "unit_prices", "units"):
                db.execute("DELETE FROM %s WHERE product = ?" % table, (rid,))


def replace_promotions(db, promotions):
    db.execute("DELETE FROM promotions")
    db.executemany(
        "INSERT INTO promotions (product, symbol, date_from, date_to, net_before, gross_before, "
        "net_after, gross_after, price_number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        [(p["product"], p["symbol"], p["date_from"], p["date_to"], p["net_before"],
          p["gross_before"], p["net_after"], p["gross_after"], p["price_number"])
         for p in promotions])


def replace_individual_prices(db, prices):
    db.execute("DELETE FROM individual_prices")
    db.executemany(
        "INSERT INTO individual_prices (customer, customer_symbol, product, warehouse, "
        "product_symbol, net, gross, vat, date_from, date_to) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        [(p["customer"], p["customer_symbol"], p["product"], p["warehouse"],
          p["product_symbol"], p["net"], p["gross"], p["vat"], p["date_from"], p["date_to"])
         for p in prices])


def store_catalogue(db, found):
    """Replace the parts of the shop that the sections of "data.xml" describe."""
    if "GrupyTowarowe" in found:
        db.execute("DELETE FROM groups")
        db.executemany("INSERT OR REPLACE INTO groups (id, name) VALUES (?, ?)",
                       [(g["id"], g["name"]) for g in found["GrupyTowarowe"]])
    if "Kategorie" in found:
        db.execute("DELETE FROM categories")
        db.executemany(
            "INSERT OR REPLACE INTO categories (id, name, parent, level, slug, position) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            [(c["id"], c["name"], c["parent"], c["level"], c["slug"], i)
             for i, c in enumerate(found["Kategorie"])])
    if "Rozmiarowka" in found:
        db.execute("DELETE FROM size_values")
        db.execute("DELETE FROM size_features")
        for f in found["Rozmiarowka"]:
            db.execute("INSERT OR REPLACE INTO size_features (id, name, abbreviation) "
                       "VALUES (?, ?, ?)", (f["id"], f["name"], f["abbreviation"]))
            db.executemany("INSERT OR REPLACE INTO size_values (id, feature, name, abbreviation) "
                           "VALUES (?, ?, ?, ?)",
                           [(v["id"], v["feature"], v["name"], v["abbreviation"])
                            for v in f["values"]])
    if "Zamienniki" in found:
        db.execute("DELETE FROM substitutes")
        db.executemany("INSERT OR IGNORE INTO substitutes (product, substitute) VALUES (?, ?)",
                       [(s["product"], s["substitute"]) for s in found["Zamienniki"]])
    if "Kontrahenci" in found:
        for customer in found["Kontrahenci"]:
            store_customer(db, customer)
        _keep_only(db, "customers", {c["id"] for c in found["Kontrahenci"]}, "customer")
    if "produkty" in found:
        for product in found["produkty"]:
            store_product(db, product)
        _keep_only(db, "products", {p["id"] for p in found["produkty"]}, "product")
    if "CennikiPromocyjne" in found:
        replace_promotions(db, found["CennikiPromocyjne"])
