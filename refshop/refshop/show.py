"""What `refshop show` prints: the shop's settings, what it received, what it holds.

The database never holds the FTP password or the authentication key, so
nothing here can print them.
"""

import json

from refshop import statuses

RECEIVED = {
    "requests": "SELECT id, time, scheme, method, target, path, script, params, auth, status, "
                "answer FROM requests ORDER BY id",
    "files": "SELECT id, time, directory, name, size, complete, kind, check_result FROM files "
             "ORDER BY id",
    "ftp_logins": "SELECT time, user, ok FROM ftp_logins ORDER BY id",
    "imports": "SELECT time, script, document, summary FROM imports ORDER BY id",
    "orders": "SELECT id, added, delivered, CASE WHEN status IS NOT NULL THEN 'status ' || status "
              "WHEN delivered IS NOT NULL THEN 'handed out' ELSE 'new' END AS state, content "
              "FROM (SELECT o.*, (SELECT status FROM order_statuses s WHERE s.order_id = o.id "
              "ORDER BY s.id DESC LIMIT 1) AS status FROM orders o) ORDER BY added, id",
    "order_statuses": "SELECT time, order_id, status, workstation, remarks, remarks_hex, customer "
                      "FROM order_statuses ORDER BY id",
    "answers": "SELECT path, text, status FROM answers ORDER BY path",
}
HELD = {
    "groups": "SELECT id, name FROM groups ORDER BY id",
    "categories": "SELECT id, name, parent, level, slug FROM categories ORDER BY position",
    "size_features": "SELECT id, name, abbreviation FROM size_features ORDER BY id",
    "size_values": "SELECT id, feature, name, abbreviation FROM size_values ORDER BY id",
    "substitutes": "SELECT product, substitute FROM substitutes ORDER BY product, substitute",
    "customers": "SELECT id, shop_number, symbol, name, address, street, house, postal_code, "
                 "city, tax_number, email, phone FROM customers ORDER BY id",
    "products": "SELECT id, shop_number, symbol, index_code, warehouse, name, group_id, category, "
                "vat, stock, unit, photo, description FROM products ORDER BY id",
    "prices": "SELECT product, level, net, gross FROM prices ORDER BY product, level",
    "photos": "SELECT product, position, file FROM photos ORDER BY product, position",
    "units": "SELECT u.product, u.symbol, u.original_symbol, u.multiplier, u.stock, u.unit, "
             "p.net, p.gross FROM units u LEFT JOIN unit_prices p "
             "ON p.product = u.product AND p.symbol = u.symbol AND p.level = 1 "
             "ORDER BY u.product, u.symbol",
    "unit_prices": "SELECT product, symbol, level, net, gross FROM unit_prices "
                   "ORDER BY product, symbol, level",
    "extra_fields": "SELECT owner_kind, owner, position, field_id, data_type, label, value "
                    "FROM extra_fields ORDER BY owner_kind, owner, position",
    "promotions": "SELECT product, symbol, date_from, date_to, net_before, gross_before, "
                  "net_after, gross_after, price_number FROM promotions ORDER BY id",
    "price_lists": "SELECT number, received, products FROM price_lists ORDER BY number",
    "price_list_items": "SELECT list, position, product, symbol, index_code, warehouse, name, "
                        "price, price2, discount, vat, stock, group_id, unit, category "
                        "FROM price_list_items ORDER BY list, position",
    "individual_prices": "SELECT customer, customer_symbol, product, warehouse, product_symbol, "
                         "net, gross, vat, date_from, date_to FROM individual_prices ORDER BY id",
}


def report(store):
    data = {"settings": store.settings()}
    for name, sql in list(RECEIVED.items()) + list(HELD.items()):
        data[name] = store.query(sql)
    for row in data["requests"]:
        row["params"] = json.loads(row["params"])
    received = {(f["directory"], f["name"]) for f in data["files"]
                if f["kind"] == "image" and f["complete"]}
    image_dir = data["settings"].get("ftp", {}).get("image_dir")
    data["missing_images"] = sorted({p["file"] for p in data["photos"]
                                     if (image_dir, p["file"]) not in received})
    return data


def _table(title, rows, columns):
    lines = ["%s (%d)" % (title, len(rows))]
    if rows:
        cells = [[_cell(row[c]) for c in columns] for row in rows]
        widths = [max(len(c), *(len(r[i]) for r in cells)) for i, c in enumerate(columns)]
        lines.append("  " + "  ".join(c.ljust(w) for c, w in zip(columns, widths)).rstrip())
        for r in cells:
            lines.append("  " + "  ".join(v.ljust(w) for v, w in zip(r, widths)).rstrip())
    return "\n".join(lines)


def _cell(value, limit=60):
    if value is None:
        return "-"
    if isinstance(value, list):
        value = "&".join("%s=%s" % tuple(p) for p in value)
    text = str(value).replace("\n", "\\n")
    return text if len(text) <= limit else text[:limit - 3] + "..."


def _status_history(rows):
    """Each order's statuses, oldest first, with what came with each change."""
    lines = ["Status history (%d orders)" % len(statuses.history(rows))]
    for order_id, changes in statuses.history(rows):
        lines.append("  order %s" % order_id)
        for c in changes:
            extra = []
            if c["workstation"] is not None:
                extra.append("workstation %s" % c["workstation"])
            if c["customer"] is not None:
                extra.append("customer %s" % c["customer"])
            if c["remarks"] is not None:
                extra.append("remarks %s" % _cell(c["remarks"]))
            lines.append("    %s  status %s%s" % (c["time"], c["status"],
                                                  "  " + ", ".join(extra) if extra else ""))
    return "\n".join(lines)


def report_text(data):
    """Readable report: what the shop received always, what it holds when there is any."""
    s = data["settings"]
    parts = []
    if s:
        https = s["https"]["port"] if s.get("https") else "-"
        parts.append("Shop: FTP port %s (user %s, home %s), HTTP port %s, HTTPS port %s, "
                     "scripts under /%s, %s" % (
                         s["ftp"]["port"], s["ftp"]["user"], s["ftp"]["root"],
                         s["http"]["port"], https, s["script_dir"].strip("/"),
                         "key required" if s["auth_key"] else "no key"))
    received = [
        ("Fixed answers", "answers", ["path", "status", "text"]),
        ("Requests", "requests",
         ["id", "time", "scheme", "method", "script", "params", "auth", "status", "answer"]),
        ("FTP logins", "ftp_logins", ["time", "user", "ok"]),
        ("Files received", "files",
         ["id", "time", "directory", "name", "size", "complete", "kind", "check_result"]),
        ("Imports", "imports", ["time", "script", "document", "summary"]),
        ("Orders", "orders", ["id", "added", "delivered", "state"]),
        ("Order statuses", "order_statuses",
         ["time", "order_id", "status", "workstation", "remarks", "customer"]),
    ]
    held = [
        ("Groups", "groups", ["id", "name"]),
        ("Categories", "categories", ["id", "name", "parent", "level", "slug"]),
        ("Size features", "size_features", ["id", "name", "abbreviation"]),
        ("Size values", "size_values", ["id", "feature", "name", "abbreviation"]),
        ("Substitutes", "substitutes", ["product", "substitute"]),
        ("Customers", "customers",
         ["id", "shop_number", "symbol", "name", "street", "house", "postal_code", "city"]),
        ("Products", "products",
         ["id", "shop_number", "symbol", "warehouse", "name", "group_id", "category", "stock",
          "unit", "vat"]),
        ("Prices", "prices", ["product", "level", "net", "gross"]),
        ("Photos", "photos", ["product", "position", "file"]),
        ("Sale units", "units",
         ["product", "symbol", "original_symbol", "multiplier", "stock", "unit", "net", "gross"]),
        ("Additional fields", "extra_fields",
         ["owner_kind", "owner", "field_id", "data_type", "label", "value"]),
        ("Promotions", "promotions",
         ["product", "symbol", "date_from", "date_to", "net_after", "gross_after"]),
        ("Individual prices", "individual_prices",
         ["customer", "product", "net", "gross", "date_from", "date_to"]),
        ("Price lists", "price_lists", ["number", "received", "products"]),
        ("Price list items", "price_list_items",
         ["list", "product", "symbol", "name", "price", "price2", "discount", "stock", "unit"]),
    ]
    parts += [_table(title, data[name], columns) for title, name, columns in received]
    parts.append(_status_history(data["order_statuses"]))
    parts += [_table(title, data[name], columns) for title, name, columns in held if data[name]]
    if data["missing_images"]:
        parts.append("Photos named by products but not received: "
                     + ", ".join(data["missing_images"]))
    return "\n\n".join(parts)
