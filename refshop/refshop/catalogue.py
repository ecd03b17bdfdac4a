"""The sections of the catalogue documents, read into plain records.

"data.xml" holds, in this order, groups, categories, the size chart,
substitutes, customers, products and promotional prices; groups, categories and
products are always there, the others only for some installations. "upd.xml"
holds products (the lighter update form) and maybe promotional prices.
"product.xml" and "kontrahent.xml" carry one pushed record.
"""

from refshop import texts
from refshop.answer import ScriptError
from refshop.elements import Reader

PRICE_LEVELS = range(1, 6)


def _net_attr(level):
    return "cena" if level == 1 else "cena%d" % level


def _gross_attr(level):
    return "cena%db" % level


def read_group(r, e):
    return {"id": r.integer(e, "id", required=True), "name": r.text(e, "nazwa") or ""}


def read_category(r, e):
    return {"id": r.integer(e, "id", required=True), "name": r.text(e, "nazwa") or "",
            "parent": r.integer(e, "nadrzedna") or 0, "level": r.integer(e, "poziom") or 0,
            "slug": r.text(e, "slug") or ""}


def read_size_feature(r, e):
    values = [{"id": r.integer(v, "id", required=True), "name": r.text(v, "nazwa") or "",
               "abbreviation": r.text(v, "skrot") or "",
               "feature": r.integer(v, "id_rozm", required=True)}
              for v in r.children(e, {"rozm_wartosc"})]
    return {"id": r.integer(e, "id", required=True), "name": r.text(e, "nazwa") or "",
            "abbreviation": r.text(e, "skrot") or "", "values": values}


def read_substitute(r, e):
    return {"product": r.identifier(e), "substitute": r.identifier(e, "docelowy")}


def read_extra_field(r, e):
    r.children(e, {"etykieta", "dane"})
    return {"field_id": r.identifier(e, required=False), "data_type": r.text(e, "typ_danych"),
            "label": r.child_text(e, "etykieta"), "value": r.child_text(e, "dane")}


_CUSTOMER_TEXTS = {
    "symbol": "symbol", "name": "nazwa", "address": "adres", "street": "ulica",
    "house": "nrdomu", "postal_code": "kod", "city": "miasto", "tax_number": "nip",
    "surname": "nazwisko", "email": "email", "phone": "telefon", "info3": "informacje_3",
    "payment": "platnosc",
}


def read_customer(r, e):
    customer = {key: r.text(e, attr) for key, attr in _CUSTOMER_TEXTS.items()}
    customer.update(
        id=r.identifier(e), payer=r.identifier(e, "platnik", required=False),
        price_level=r.integer(e, "poziom_cenowy"), term=r.integer(e, "termin"),
        discount=r.number(e, "upust"), balance_limit=r.number(e, "limit_salda"),
        quantity1=r.number(e, "ilosc1"),
        fields=[read_extra_field(r, f) for f in r.children(e, {"dod_pole"})],
        attributes=dict(e.attrs))
    return customer


_PRODUCT_TEXTS = {
    "symbol": "symbol", "index_code": "indeks", "name": "nazwa", "vat": "vat",
    "photo": "foto", "changed": "dataZmian", "producer": "producent", "expiry": "termin",
    "short_name": "nazwa_skrocona", "description": "opis", "unit": "jm", "key": "klucz",
}
_PRODUCT_NUMBERS = {
    "stock": "dostepny", "mass": "masa", "min_stock": "stan_min", "pack_quantity": "w_paczce",
}
_PRODUCT_INTEGERS = {
    "warehouse": "idmag", "group": "grupa", "category": "kategoria", "inactive": "nieaktywny",
}


def read_product(r, e):
    """A "produkt" element in any of its forms: full, collected, update or push."""
    product = {key: r.text(e, attr) for key, attr in _PRODUCT_TEXTS.items()}
    product.update({key: r.number(e, attr) for key, attr in _PRODUCT_NUMBERS.items()})
    product.update({key: r.integer(e, attr) for key, attr in _PRODUCT_INTEGERS.items()})
    product["id"] = r.identifier(e)
    r.text(e, "symbol", required=True)
    product["prices"] = {}
    for level in PRICE_LEVELS:
        net, gross = r.number(e, _net_attr(level)), r.number(e, _gross_attr(level))
        if net is not None or gross is not None:
            product["prices"][level] = (net, gross)
    for attr in ("cenazn", "cenazb", "mnoznik"):
        r.number(e, attr)
    children = r.children(e, {"dod_obrazek", "dod_pole"})
    photos = [c for c in children if c.tag == "dod_obrazek"]
    product["photos"] = ([(1, product["photo"])] if product["photo"] else []) + [
        (position, r.text(c, "foto", required=True)) for position, c in enumerate(photos, 2)]
    product["fields"] = [read_extra_field(r, c) for c in children if c.tag == "dod_pole"]
    product["attributes"] = dict(e.attrs)
    return product


def read_promotion(r, e):
    return {"product": r.identifier(e), "symbol": r.text(e, "symbol_tow"),
            "date_from": r.date(e, "data_od"), "date_to": r.date(e, "data_do"),
            "net_before": r.number(e, "cena_przed_promocja_netto"),
            "gross_before": r.number(e, "cena_przed_promocja_brutto"),
            "net_after": r.number(e, "cena_po_promocji_netto"),
            "gross_after": r.number(e, "cena_po_promocji_brutto"),
            "price_number": r.integer(e, "nr_ceny")}


def read_individual_price(r, e):
    return {"customer": r.identifier(e, "kontr_id"), "customer_symbol": r.text(e, "kontr_symbol"),
            "product": r.identifier(e, "prod_id"), "warehouse": r.integer(e, "prod_mag"),
            "product_symbol": r.text(e, "prod_symbol"),
            "net": r.number(e, "cena_prom_netto"), "gross": r.number(e, "cena_prom_brutto"),
            "vat": r.text(e, "vat"), "date_from": r.date(e, "okres_od"),
            "date_to": r.date(e, "okres_do")}


class Section:
    def __init__(self, tag, element, reader, noun, required):
        self.tag, self.element, self.reader = tag, element, reader
        self.noun, self.required = noun, required


# The sections of each document, in the order the document must hold them.
DATA_SECTIONS = (
    Section("GrupyTowarowe", "GrupaGlowna", read_group, "groups", True),
    Section("Kategorie", "Kategoria", read_category, "categories", True),
    Section("Rozmiarowka", "rozm_cecha", read_size_feature, "size_features", False),
    Section("Zamienniki", "zamiennik", read_substitute, "substitutes", False),
    Section("Kontrahenci", "kontrahent", read_customer, "customers", False),
    Section("produkty", "produkt", read_product, "products", True),
    Section("CennikiPromocyjne", "CennikPromocyjny", read_promotion, "promotions", False),
)
UPDATE_SECTIONS = (
    Section("produkty", "produkt", read_product, "products", True),
    Section("CennikiPromocyjne", "CennikPromocyjny", read_promotion, "promotions", False),
)
PRODUCT_SECTIONS = (
    Section("produkty", "produkt", read_product, "products", True),
)
CUSTOMER_SECTIONS = (
    Section("kontrahenci", "kontrahent", read_customer, "customers", True),
    Section("cennikInd", "cennikIndPoz", read_individual_price, "individual_prices", False),
)


def read_sections(root, document, sections):
    """{section tag: [records]} for the sections present, checked for order and content."""
    r = Reader(document)
    if root.tag != "katalog":
        raise ScriptError(texts.DOC_ROOT.format(name=document, found=root.tag, expected="katalog"))
    by_tag = {s.tag: i for i, s in enumerate(sections)}
    found, last = {}, -1
    for element in root.children:
        if element.tag not in by_tag:
            r.fail(element, texts.UNKNOWN_SECTION.format(tag=element.tag))
        index = by_tag[element.tag]
        if index <= last:
            r.fail(element, texts.SECTION_ORDER.format(tag=element.tag))
        last = index
        section = sections[index]
        found[section.tag] = [section.reader(r, child)
                              for child in r.children(element, {section.element})]
    for section in sections:
        if section.required and section.tag not in found:
            r.fail(root, texts.SECTION_MISSING.format(tag=section.tag))
    return found
