"""The shop's orders: the readable form `refshop add-order` takes, the demo's
sample orders, and the order file the order script answers (docs/orders.md).

An order is handed out on every call of the order script until the shop has
heard a status change for it, so that an import that failed on the host's side
loses nothing; the host refuses an identifier it already holds.
"""

import json
import re
import xml.etree.ElementTree as ET

CUSTOMER_FIELDS = {  # readable form -> attribute of "klient"
    "symbol": "symbol", "name": "nazwa", "surname": "nazwisko", "nip": "nip",
    "address": "adres", "email": "email", "phone": "telefon",
}
ITEM_FIELDS = {  # readable form -> attribute of "pozycja"
    "symbol": "symbol", "name": "nazwa", "quantity": "ilosc", "price": "cena", "unit": "jm",
}
ID_LIMIT = 16
_DATE = re.compile(r"^\d{4}-\d{2}-\d{2}$")
_QUANTITY = re.compile(r"^\d+(\.\d{1,3})?$")
_PRICE = re.compile(r"^\d+(\.\d{1,4})?$")


class OrderError(ValueError):
    pass


SAMPLE_ORDERS = [
    {
        "id": "WWW-1001", "date": "2026-12-18",
        "customer": {"name": "Zofia Wąsowska", "surname": "Wąsowska", "email": "zofia@example.com",
                     "address": "ul. Źródlana 7, 30-001 Kraków", "phone": "600 100 200"},
        "items": [
            {"symbol": "KAW-001", "name": "Kawa ziarnista Arabica Brazylia 1 kg", "quantity": "2",
             "price": "69.99"},
            {"symbol": "HER-010", "name": "Herbata zielona Sencha 100 g", "quantity": "1",
             "price": "18.50"},
        ],
        "remarks": "Proszę o dostawę po godzinie 16.",
    },
    {
        "id": "WWW-1002", "date": "2026-12-18",
        # A customer the host knows, by the symbol the export gave the shop.
        "customer": {"symbol": "KLI-002", "name": "Jan Wiśniewski", "surname": "Wiśniewski"},
        "items": [
            {"symbol": "AKC-001", "name": "Młynek ręczny do kawy \"Żuraw\"", "quantity": "1",
             "price": "183.27"},
            # Sold by the shop only: a free-text item in the host.
            {"symbol": "ZES-XMAS", "name": "Zestaw świąteczny (tylko w sklepie)", "quantity": "1",
             "price": "99.00"},
        ],
    },
]


def _text(value, what):
    if isinstance(value, bool) or not isinstance(value, (str, int, float)):
        raise OrderError("%s: expected a text or a number" % what)
    return value if isinstance(value, str) else str(value)


def parse_order(data, order_id=None):
    """The order in readable form (a dict, or its JSON text) checked and normalised;
    `order_id` replaces its id. OrderError says what is wrong."""
    if isinstance(data, str):
        try:
            data = json.loads(data)
        except json.JSONDecodeError as e:
            raise OrderError("not JSON: %s" % e) from None
    if not isinstance(data, dict):
        raise OrderError("an order is a JSON object")
    unknown = set(data) - {"id", "date", "customer", "items", "remarks"}
    if unknown:
        raise OrderError("unknown key %s" % sorted(unknown)[0])
    order = {"id": _text(order_id if order_id is not None else data.get("id", ""), "id")}
    if not order["id"] or len(order["id"]) > ID_LIMIT:
        raise OrderError("id: 1 to %d characters" % ID_LIMIT)
    order["date"] = _text(data.get("date", ""), "date")
    if order["date"] and not _DATE.match(order["date"]):
        raise OrderError("date: YYYY-MM-DD")
    customer = data.get("customer")
    if not isinstance(customer, dict) or not customer.get("name"):
        raise OrderError("customer: an object with at least a name")
    unknown = set(customer) - set(CUSTOMER_FIELDS)
    if unknown:
        raise OrderError("customer: unknown key %s" % sorted(unknown)[0])
    order["customer"] = {k: _text(v, "customer." + k) for k, v in customer.items() if v != ""}
    items = data.get("items")
    if not isinstance(items, list) or not items:
        raise OrderError("items: a list of at least one item")
    order["items"] = []
    for n, item in enumerate(items, 1):
        where = "item %d" % n
        if not isinstance(item, dict):
            raise OrderError("%s: an object" % where)
        unknown = set(item) - set(ITEM_FIELDS)
        if unknown:
            raise OrderError("%s: unknown key %s" % (where, sorted(unknown)[0]))
        clean = {k: _text(v, "%s.%s" % (where, k)) for k, v in item.items() if v != ""}
        for required in ("name", "quantity", "price"):
            if required not in clean:
                raise OrderError("%s: no %s" % (where, required))
        if not _QUANTITY.match(clean["quantity"]) or not clean["quantity"].strip("0."):
            raise OrderError("%s: quantity %r is not a positive number with at most 3 decimals"
                             % (where, clean["quantity"]))
        if not _PRICE.match(clean["price"]):
            raise OrderError("%s: price %r is not a number with at most 4 decimals"
                             % (where, clean["price"]))
        order["items"].append(clean)
    order["remarks"] = _text(data.get("remarks", ""), "remarks")
    return order


def order_element(order):
    element = ET.Element("zamowienie", {"id": order["id"]})
    if order.get("date"):
        element.set("data", order["date"])
    ET.SubElement(element, "klient", {CUSTOMER_FIELDS[k]: v for k, v in order["customer"].items()})
    for item in order["items"]:
        ET.SubElement(element, "pozycja", {ITEM_FIELDS[k]: v for k, v in item.items()})
    if order.get("remarks"):
        ET.SubElement(element, "uwagi").text = order["remarks"]
    return element


def order_file(orders):
    """The order file of these orders (readable form): UTF-8 XML text, root
    "zamowienia", one "zamowienie" per order; with no orders, an empty root."""
    root = ET.Element("zamowienia")
    for order in orders:
        root.append(order_element(order))
    ET.indent(root)
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(root, encoding="unicode") + "\n"
