// The element "produkt" of a discounted price list ("Cennik1.xml" to
// "Cennik10.xml"), and the discount rule that sets its prices.
#pragma once

#include <cstdint>

#include "catalog/record/record.h"
#include "frame/host_types.h"

namespace shoplink::catalog {

// The discount a product gets on a list whose discount is `list_discount`
// percent, from its collected name (tested in this order): a name that
// begins with "*" gets at most 5, one with "-" at most 10, one with "BRB",
// "PROM" or "S.CENA" none; any other the list's discount, capped at 100. A
// negative list discount is not raised: it is applied as it is, so the
// prices go up.
double PriceListDiscount(const char* name_text, std::int16_t list_discount);

// A price less `discount` percent.
double DiscountedPrice(double price, double discount);

// Writes the price-list element of the product in `record` (warehouse 0)
// with its collected `data` and the product's `discount`, in two pieces: the
// start tag with its attributes, then " ></produkt>\n". "cena" and "cena2"
// are the first two collected prices less the discount. The symbol, the VAT
// text and the unit are written as stored, made safe for the attribute; the
// index is cleaned in the record (text::BlankMarkup). Call right after
// CollectProductData for the same record.
void WritePriceListElement(host::HostFile* document, const ProductRecord& record, const ProductData& data,
                           double discount);

}  // namespace shoplink::catalog
