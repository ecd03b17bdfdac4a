"""The scripts of the record pushes: one new product or customer sent from the
host's editors, each in a one-record document.

"/add_product.php" reads "product.xml" and "/add_kontrah.php" reads
"kontrahent.xml" from the document directory. A document that is missing, not
well-formed, or that holds no record or more than one is refused with "ERR" and
the reason, and nothing changes. Otherwise the record is added, or replaces the
one with the same identifier, and the answer is "OK" with the shop's number of
the record: a new record gets the next number, a record pushed again keeps its
number. The host keeps a product's number as the product's PLU.
"""

from refshop import catalogue, catalogue_db, texts
from refshop.answer import ScriptError, ok


def _single(found, tag, document, element, empty_text):
    records = found[tag]
    if not records:
        raise ScriptError(empty_text.format(name=document))
    if len(records) > 1:
        raise ScriptError(texts.TOO_MANY.format(name=document, tag=element))
    return records[0]


def add_product(call):
    found = call.document("product.xml", catalogue.PRODUCT_SECTIONS)
    product = _single(found, "produkty", "product.xml", "produkt", texts.NO_PRODUCT)
    with call.store.transaction() as db:
        number = catalogue_db.store_product(db, product)
        call.store.record_import(db, call.script, "product.xml", "produkt %s" % product["id"])
    return ok(str(number))


def add_customer(call):
    """Also replaces the individual prices with the document's "cennikInd" section,
    which holds every customer's."""
    found = call.document("kontrahent.xml", catalogue.CUSTOMER_SECTIONS)
    customer = _single(found, "kontrahenci", "kontrahent.xml", "kontrahent", texts.NO_CUSTOMER)
    with call.store.transaction() as db:
        number = catalogue_db.store_customer(db, customer)
        if "cennikInd" in found:
            catalogue_db.replace_individual_prices(db, found["cennikInd"])
        call.store.record_import(db, call.script, "kontrahent.xml",
                                 "kontrahent %s" % customer["id"])
    return ok(str(number))
