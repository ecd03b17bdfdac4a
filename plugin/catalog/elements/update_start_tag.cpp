/*
 * Writes the opening of an update element and, separately, its five gross prices. The caller fills
 * an UpdateStart, with the group name fetched through GroupName, and WriteUpdateStart adds what it
 * reads from the product itself. The tag is left open, so callers append their own attributes and
 * must close it.
 */
#include "catalog/elements/update_start_tag.h"

#include "catalog/elements/safe_attribute.h"
#include "frame/host_api.h"
#include "text/escape.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

constexpr std::int32_t kGroupDictionary = 127;

}  // namespace

void GroupName(const ProductRecord& product, char (&name)[kGroupNameSize]) {
  // Empty from the start, so that a lookup that writes nothing leaves an empty name; the last byte
  // is set afterwards so that BlankMarkup finds an end.
  name[0] = '\0';
  const std::int16_t group = product.group();
  host::GetDictionaryText(name, static_cast<host::i32>(kGroupNameSize), &group, kGroupDictionary);
  name[kGroupNameSize - 1] = '\0';
  text::BlankMarkup(name);
}

void WriteUpdateStart(host::HostFile* document, const UpdateStart& start, const ProductRecord& product,
                      const char* expiry) {
  const Attribute<2 * sizeof(ProductTableLayout::symbol)> symbol(start.symbol);
  // Changes the record's own index field: whoever needs the index as stored must read it before
  // this line.
  const Attribute<sizeof(ProductTableLayout::index_code)> index(kBlankMarkupFirst, product.index_code());
  const char* vat_text = host::GetDictionaryText(nullptr, 0, product.vat_rate_key(), kVatDictionary);
  // A null text is taken as empty and gives vat="".
  const Attribute<kDictionaryTextLength> vat(vat_text);
  const Attribute<kGroupNameSize> group(start.group_name);
  const Attribute<sizeof(ProductTableLayout::unit)> unit(product.unit());
  const Attribute<sizeof(ProductTableLayout::key)> key(product.key());
  const double* p = start.prices;
  // Two digits of warehouse and five of number: 3 and 42 give "0300042".
  text::_fprintfUTF<
      "<produkt id=\"%02d%05hu\" symbol=\"%s\" indeks=\"%s\" idmag=\"%d\" cena=\"%.2f\" cena2=\"%.2f\" "
      "cena3=\"%.2f\" cena4=\"%.2f\" cena5=\"%.2f\" vat=\"%s\" dostepny=\"%.2f\" grupa=\"%d\" "
      "nazwaGrupy=\"%s\" jm=\"%s\" kategoria=\"%d\" klucz=\"%s\" termin=\"%s\"">(
      document, start.id_warehouse, start.number, symbol.view(), index.view(), start.warehouse, p[0], p[1], p[2], p[3],
      p[4], vat.view(), start.stock, product.group(), group.view(), unit.view(), product.category(), key.view(),
      expiry);
}

void WriteUpdateGrossPrices(host::HostFile* document, const double* g) {
  text::_fprintfUTF<" cena1b=\"%.2f\" cena2b=\"%.2f\" cena3b=\"%.2f\" cena4b=\"%.2f\" cena5b=\"%.2f\"">(
      document, g[0], g[1], g[2], g[3], g[4]);
}

}  // namespace shoplink::catalog
