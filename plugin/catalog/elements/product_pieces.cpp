// The pieces the product element and its push form write alike.
#include "catalog/elements/product_pieces.h"

#include <span>

#include "catalog/elements/safe_attribute.h"
#include "frame/host_api.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog::product_pieces {
namespace {

constexpr auto kSymbolFromCodes = kProfiles<26>;  // "symbol": "<pkwiu>.<index>"

// The symbol as stored fits the buffer whole, so it is taken where it is:
// its field, or the buffer.
std::span<const char> SymbolField(const Element& e, char (&buffer)[2 * sizeof(ProductTableLayout::symbol) + 1]) {
  const ProductRecord& r = e.record;
  if (!Contains(kSymbolFromCodes, e.profile)) return {r.symbol(), sizeof(ProductTableLayout::symbol)};
  text::FormatText<"%s.%s">(buffer, r.pkwiu(), r.index_code());
  return buffer;
}

// The product's own identifier (a number above 32767 too) and the symbol as
// stored, for every profile, from photo `first` on (which is there).
[[gnu::noinline]] void WriteAdditionalPhotos(const Element& e, std::size_t first) {
  const Attribute<sizeof(ProductTableLayout::symbol)> symbol(kInField, e.record.symbol());
  for (std::size_t i = first; i < kPhotoCount; ++i) {
    if (e.data.photos[i][0] == '\0') continue;
    const Attribute<kPhotoSize> photo(kInField, e.data.photos[i]);
    text::_fprintfUTF<"<dod_obrazek id=\"%02d%05hu\" symbol=\"%s\" idmag=\"%d\" foto=\"%s\"/>\n">(
        e.document, e.warehouse, e.record.number(), symbol.view(), e.warehouse, photo.view());
  }
}

}  // namespace

StartTexts::StartTexts(const Element& e)
    : symbol(kInField, SymbolField(e, symbol_text)),
      index(kBlankMarkupFirst, e.record.index_code()),
      vat(DictionaryText(e.record.vat_rate_key(), kVatDictionary)),
      photo(kInField, e.data.photos[0]),
      producer(kBlankMarkupFirst, e.record.producer()) {
  change_date_length = text::FormatDateLength(change_date_text, e.record.change_date());
}

const char* DictionaryText(const void* key, std::int32_t dictionary) {
  // The null is replaced here because callers hand the result on as a plain C string.
  const char* value = host::GetDictionaryText(nullptr, 0, key, dictionary);
  return value != nullptr ? value : "";
}

void GrossPrices(const Element& e) {
  const double* g = e.data.gross_prices;
  text::_fprintfUTF<" cena1b=\"%.2f\" cena2b=\"%.2f\" cena3b=\"%.2f\" cena4b=\"%.2f\" cena5b=\"%.2f\"">(
      e.document, g[0], g[1], g[2], g[3], g[4]);
}

void PurchasePrices(const Element& e) {
  text::_fprintfUTF<" cenazn=\"%.2f\" cenazb=\"%.2f\"">(e.document, e.data.purchase_prices[0],
                                                        e.data.purchase_prices[1]);
}

void ConversionUnit(const Element& e) {
  const Attribute<kDictionaryTextLength> unit(DictionaryText(e.record.conv_unit(), kConversionUnitDictionary));
  text::_fprintfUTF<" jednostka_przel=\"%s\"">(e.document, unit.view());
}

void RoundingBlock(const Element& e) { text::_fprintfUTF<" blok_zaokr=\"%d\"">(e.document, e.data.rounding_block); }

void WholeOnly(const Element& e) { text::_fprintfUTF<" spr_w_calosci=\"%d\"">(e.document, e.data.whole_only); }

void MinimumStock(const Element& e) {
  text::_fprintfUTF<" stan_min=\"%.2f\"">(e.document, e.record.min_stock() / 1000.0);
}

void UnitAndKey(const Element& e) {
  const Attribute<sizeof(ProductTableLayout::unit)> unit(kInField, e.record.unit());
  const Attribute<sizeof(ProductTableLayout::key)> key(kInField, e.record.key());
  text::_fprintfUTF<" jm=\"%s\" klucz=\"%s\">\n">(e.document, unit.view(), key.view());
}

// Most products have no additional photo: the symbol is made only for the
// first one.
void AdditionalPhotos(const Element& e) {
  for (std::size_t i = 1; i < kPhotoCount; ++i) {
    if (e.data.photos[i][0] != '\0') {
      WriteAdditionalPhotos(e, i);
      return;
    }
  }
}

void EndTag(const Element& e) { text::_fprintfUTF<"</produkt>\n">(e.document); }

}  // namespace shoplink::catalog::product_pieces
