// WriteProductPushElement: the twelve pieces of the push form in their
// order, each written for the profiles its row names.
#include "catalog/elements/product_push_element.h"

#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

// The longest dictionary text the writers take.
constexpr std::size_t kDictionaryTextLength = 255;

// A host text made safe for a double-quoted attribute, in a buffer of its
// own: a text that needs nothing is copied unchanged.
template <std::size_t Length>
struct SafeText {
  explicit SafeText(const char* value) { text::XmlSafeAttribute(value != nullptr ? value : "", buffer); }
  const char* c_str() const { return buffer; }
  char buffer[text::XmlSafeBufferSize(Length)];
};

using DictionarySafeText = SafeText<kDictionaryTextLength>;

const char* DictionaryText(const void* key, std::int32_t dictionary) {
  const char* value = host::GetDictionaryText(nullptr, 0, key, dictionary);
  return value != nullptr ? value : "";
}

struct Element {
  host::HostFile* document;
  std::int16_t warehouse;
  const ProductRecord& record;
  const ProductData& data;
  const unsigned char* current_product;
  int profile;
};

constexpr auto kSymbolFromCodes = kProfiles<26>;  // "symbol": "<pkwiu>.<index>"

// 1. The start of the start tag; "idmag" is the warehouse for every profile.
void StartTag(const Element& e) {
  const ProductRecord& r = e.record;
  char symbol_text[2 * sizeof(ProductTableLayout::symbol) + 1];
  if (Contains(kSymbolFromCodes, e.profile)) {
    text::FormatText(symbol_text, "%s.%s", r.pkwiu(), r.index_code());
  } else {
    text::FormatText(symbol_text, "%s", r.symbol());
  }
  const SafeText<sizeof symbol_text> symbol(symbol_text);
  const SafeText<sizeof(ProductTableLayout::index_code)> index(text::BlankMarkup(r.index_code()));
  const DictionarySafeText vat(DictionaryText(r.vat_rate_key(), kVatDictionary));
  const SafeText<kPhotoSize> photo(e.data.photos[0]);
  const SafeText<sizeof(ProductTableLayout::producer)> producer(text::BlankMarkup(r.producer()));
  char change_date[16] = {};
  text::FormatDate(change_date, r.change_date());
  const double* p = e.data.prices;
  text::_fprintfUTF(e.document,
                    "<produkt id=\"%02d%05hu\" symbol=\"%s\" indeks=\"%s\" idmag=\"%d\" nazwa=\"%s\" grupa=\"%d\" "
                    "kategoria=\"%d\" cena=\"%.2f\" cena2=\"%.2f\" cena3=\"%.2f\" cena4=\"%.2f\" cena5=\"%.2f\" "
                    "vat=\"%s\" dostepny=\"%.2f\" foto=\"%s\" dataZmian=\"%s\" masa=\"%.3f\" producent=\"%s\" "
                    "nieaktywny=\"%d\"",
                    e.warehouse, r.number(), symbol.c_str(), index.c_str(), e.warehouse, e.data.name_text, r.group(),
                    r.category(), p[0], p[1], p[2], p[3], p[4], vat.c_str(), r.stock() / 1000.0, photo.c_str(),
                    change_date, e.data.mass, producer.c_str(), e.data.inactive);
}

// 2.
void GrossPrices(const Element& e) {
  const double* g = e.data.gross_prices;
  text::_fprintfUTF(e.document, " cena1b=\"%.2f\" cena2b=\"%.2f\" cena3b=\"%.2f\" cena4b=\"%.2f\" cena5b=\"%.2f\"",
                    g[0], g[1], g[2], g[3], g[4]);
}

// 3.
void PurchasePrices(const Element& e) {
  text::_fprintfUTF(e.document, " cenazn=\"%.2f\" cenazb=\"%.2f\"", e.data.purchase_prices[0],
                    e.data.purchase_prices[1]);
}

// 4.
void RoundingBlock(const Element& e) { text::_fprintfUTF(e.document, " blok_zaokr=\"%d\"", e.data.rounding_block); }

// 5. The tandem is the table's current product's, not the row's.
void ColourAndTandem(const Element& e) {
  text::_fprintfUTF(e.document, " kolor=\"%d\"", e.data.color);
  std::int16_t tandem_warehouse = 0;
  std::int32_t tandem_number = 0;
  if (e.current_product != nullptr) {
    tandem_warehouse = ReadAt<std::int16_t>(e.current_product, offsetof(ProductTableLayout, tandem_warehouse));
    tandem_number = ReadAt<std::int32_t>(e.current_product, offsetof(ProductTableLayout, tandem_number));
  }
  text::_fprintfUTF(e.document, " tandem=\"%02d%05hu\"", tandem_warehouse, static_cast<std::uint16_t>(tandem_number));
}

// 6.
void WholeOnly(const Element& e) { text::_fprintfUTF(e.document, " spr_w_calosci=\"%d\"", e.data.whole_only); }

// 7.
void ConversionUnit(const Element& e) {
  const DictionarySafeText unit(DictionaryText(e.record.conv_unit(), kConversionUnitDictionary));
  text::_fprintfUTF(e.document, " jednostka_przel=\"%s\"", unit.c_str());
}

// 8. As collected: the collector has made it safe for the attribute.
void Description(const Element& e) { text::_fprintfUTF(e.document, " opis=\"%s\"", e.data.description_text); }

// 9 and 10: the start tag ends.
void MinimumStock(const Element& e) {
  text::_fprintfUTF(e.document, " stan_min=\"%.2f\"", e.record.min_stock() / 1000.0);
}
void UnitAndKey(const Element& e) {
  const SafeText<sizeof(ProductTableLayout::unit)> unit(e.record.unit());
  const SafeText<sizeof(ProductTableLayout::key)> key(e.record.key());
  text::_fprintfUTF(e.document, " jm=\"%s\" klucz=\"%s\">\n", unit.c_str(), key.c_str());
}

// 11. Photos 2 to 6 with the product's own identifier (a number above
// 32767 too) and the symbol as stored (also for profile 26).
void AdditionalPhotos(const Element& e) {
  const SafeText<sizeof(ProductTableLayout::symbol)> symbol(e.record.symbol());
  for (std::size_t i = 1; i < kPhotoCount; ++i) {
    if (e.data.photos[i][0] == '\0') continue;
    const SafeText<kPhotoSize> photo(e.data.photos[i]);
    text::_fprintfUTF(e.document, "<dod_obrazek id=\"%02d%05hu\" symbol=\"%s\" idmag=\"%d\" foto=\"%s\"/>\n",
                      e.warehouse, e.record.number(), symbol.c_str(), e.warehouse, photo.c_str());
  }
}

// 12.
void EndTag(const Element& e) { text::_fprintfUTF(e.document, "</produkt>\n"); }

enum class When : unsigned char { kAlways, kOnly, kUnless };

struct Piece {
  When when;
  ProfileList profiles;
  void (*write)(const Element&);
};

// clang-format off
constexpr Piece kPieces[] = {
    {When::kAlways, {},                        StartTag},          // 1
    {When::kUnless, kProfiles<48, 69, 76, 91>, GrossPrices},       // 2
    {When::kOnly,   kProfiles<112, 113>,       PurchasePrices},    // 3
    {When::kOnly,   kProfiles<59>,             RoundingBlock},     // 4
    {When::kOnly,   kProfiles<44>,             ColourAndTandem},   // 5
    {When::kOnly,   kProfiles<78, 155>,        WholeOnly},         // 6
    {When::kAlways, {},                        ConversionUnit},    // 7
    {When::kAlways, {},                        Description},       // 8
    {When::kAlways, {},                        MinimumStock},      // 9
    {When::kAlways, {},                        UnitAndKey},        // 10
    {When::kAlways, {},                        AdditionalPhotos},  // 11
    {When::kAlways, {},                        EndTag},            // 12
};
// clang-format on

bool Applies(const Piece& piece, int profile) {
  switch (piece.when) {
    case When::kAlways:
      return true;
    case When::kOnly:
      return Contains(piece.profiles, profile);
    case When::kUnless:
      return !Contains(piece.profiles, profile);
  }
  return false;
}

}  // namespace

void WriteProductPushElement(host::HostFile* document, std::int16_t warehouse, const ProductRecord& record,
                             const ProductData& data, const unsigned char* current_product) {
  record.TerminateTexts();
  const Element element{document, warehouse, record, data, current_product, frame::InstallationProfile()};
  for (const Piece& piece : kPieces) {
    if (Applies(piece, element.profile)) piece.write(element);
  }
}

}  // namespace shoplink::catalog
