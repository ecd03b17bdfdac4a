// The price-list element and its discount rule.
#include "catalog/elements/price_list_element.h"

#include <algorithm>
#include <cstring>

#include "catalog/elements/safe_attribute.h"
#include "frame/host_api.h"
#include "text/escape.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

// The lists hold the products of warehouse 0 only.
constexpr int kPriceListWarehouse = 0;

// The caps of the discount rule, in percent.
constexpr double kStarCap = 5;
constexpr double kDashCap = 10;
constexpr double kFullCap = 100;

// Names of products that keep their prices on every list: bargains,
// promotions and special prices are discounted already.
constexpr const char* kUndiscountedPrefixes[] = {"BRB", "PROM", "S.CENA"};

// A text shorter than the prefix differs at its NUL, so the comparison does not run past its end.
// Case matters.
bool BeginsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

// For a list discount of 15, a name starting with "*" gets 5, "-" gets 10, "PROM" gets 0 and any
// other 15. The caps only lower: with a list discount of 3, the "*" name gets 3.
double PriceListDiscount(const char* name_text, std::int16_t list_discount) {
  const double discount = list_discount;
  if (name_text[0] == '*') return std::min(discount, kStarCap);
  if (name_text[0] == '-') return std::min(discount, kDashCap);
  for (const char* prefix : kUndiscountedPrefixes) {
    if (BeginsWith(name_text, prefix)) return 0;
  }
  // Without this cap a list discount of 120 would make the prices negative; with it they stop at
  // 0.
  return std::min(discount, kFullCap);
}

// A price of 200 less 15 percent is 200 * 0.01 * 85 = 170.
double DiscountedPrice(double price, double discount) { return price * 0.01 * (100 - discount); }

void WritePriceListElement(host::HostFile* document, const ProductRecord& record, const ProductData& data,
                           double discount) {
  const Attribute<sizeof(ProductTableLayout::symbol)> symbol(record.symbol());
  const Attribute<sizeof(ProductTableLayout::index_code)> index(kBlankMarkupFirst, record.index_code());
  const Attribute<kDictionaryTextLength> vat(
      host::GetDictionaryText(nullptr, 0, record.vat_rate_key(), kVatDictionary));
  // The stock is divided by 1000, so 12500 is written as 12.50. The same discount goes into
  // "rabat" and into both prices, so the three agree; pass the value PriceListDiscount returned,
  // not the list's own.
  const Attribute<sizeof(ProductTableLayout::unit)> unit(record.unit());
  text::_fprintfUTF<
      "<produkt id=\"%02d%05hu\" symbol=\"%s\" indeks=\"%s\" idmag=\"%d\" nazwa=\"%s\" cena=\"%.2f\" "
      "cena2=\"%.2f\" rabat=\"%.2f\" vat=\"%s\" dostepny=\"%.2f\" grupa=\"%d\" jm=\"%s\" "
      "kategoria=\"%d\"">(document, kPriceListWarehouse, record.number(), symbol.view(), index.view(),
                          kPriceListWarehouse, data.name_text, DiscountedPrice(data.prices[0], discount),
                          DiscountedPrice(data.prices[1], discount), discount, vat.view(), record.stock() / 1000.0,
                          record.group(), unit.view(), record.category());
  // The first piece leaves the tag open after "kategoria", so a further attribute would have to be
  // written before this call.
  text::_fprintfUTF<" ></produkt>\n">(document);
}

}  // namespace shoplink::catalog
