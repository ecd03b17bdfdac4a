// WriteProductElement: the seventeen pieces of the element in their order,
// each written for the profiles its row names.
#include "catalog/elements/product_element.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "catalog/elements/product_pieces.h"
#include "catalog/elements/safe_attribute.h"
#include "catalog/record/record.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {
namespace {

using namespace product_pieces;

// clang-format off
constexpr auto kFixedWarehouse = kProfiles<104>;     // "idmag" of the element (not of its photos): 2
constexpr std::int16_t kFixedWarehouseNumber = 2;
constexpr auto kEscapedDescription = kProfiles<8, 11>;  // "opis" through EscapeText
// clang-format on

// A collected text (name_text, the description) as a piece takes it: one
// the collector knows plain without a look. Both lie in buffers of more
// than text::PaddedText::kReach bytes.
text::PaddedText CollectedText(const char* text, std::size_t plain_length) {
  static_assert(kNameTextSize >= text::PaddedText::kReach && kDescriptionTextSize >= text::PaddedText::kReach);
  if (plain_length != text::kNoPlainLength) return {text, plain_length, true};
  return {text, std::strlen(text), false};
}

// 1. The start of the start tag.
void StartTag(const Element& e) {
  const ProductRecord& r = e.record;
  const StartTexts t(e);
  const Attribute<sizeof(ProductTableLayout::short_name)> short_name(kBlankMarkupFirst, r.short_name());
  // The expiry date is digits and hyphens, in a buffer a piece copies it
  // from whole.
  char expiry[text::PaddedText::kReach > kExpiryDateSize ? text::PaddedText::kReach : kExpiryDateSize];
  ComputeExpiryDate(r, e.warehouse, expiry);
  const text::PaddedText expiry_text{expiry, expiry[0] == '\0' ? 0 : std::strlen(expiry), true};
  const int idmag = Contains(kFixedWarehouse, e.profile) ? kFixedWarehouseNumber : e.warehouse;
  const double* p = e.data.prices;
  text::_fprintfUTF<
      "<produkt id=\"%02d%05hu\" symbol=\"%s\" indeks=\"%s\" idmag=\"%d\" nazwa=\"%s\" grupa=\"%d\" "
      "kategoria=\"%d\" cena=\"%.2f\" cena2=\"%.2f\" cena3=\"%.2f\" cena4=\"%.2f\" cena5=\"%.2f\" "
      "vat=\"%s\" dostepny=\"%.2f\" foto=\"%s\" dataZmian=\"%s\" masa=\"%.3f\" producent=\"%s\" "
      "termin=\"%s\" nazwa_skrocona=\"%s\" nieaktywny=\"%d\"">(
      e.document, e.warehouse, r.number(), t.symbol.view(), t.index.view(), idmag,
      CollectedText(e.data.name_text, e.data.name_plain_length), r.group(), r.category(), p[0], p[1], p[2], p[3], p[4],
      t.vat.view(), r.stock() / 1000.0, t.photo.view(), t.change_date(), e.data.mass, t.producer.view(), expiry_text,
      short_name.view(), e.data.inactive);
}

// 5.
void StatisticalCode(const Element& e) {
  const Attribute<sizeof(ProductTableLayout::pkwiu)> pkwiu(e.record.pkwiu());
  text::_fprintfUTF<" pkwiu=\"%s\"">(e.document, pkwiu.view());
}

// 8.
void Promotion(const Element& e) { text::_fprintfUTF<" promocja=\"%d\"">(e.document, e.data.promotion); }

// 9.
void ColourAndTandem(const Element& e) {
  text::_fprintfUTF<" kolor=\"%d\"">(e.document, e.data.color);
  text::_fprintfUTF<" tandem=\"%02d%05hu\"">(e.document, e.record.tandem_warehouse(),
                                             static_cast<std::uint16_t>(e.record.tandem_number()));
}

// 10. A slug holds only letters, digits and hyphens; the fixed names and
// numbers nothing else either.
void SlugOfCategory(const Element& e) {
  char buffer[kDictionaryTextLength + 1] = {};
  text::_fprintfUTF<" slug_kategorii=\"%s\"">(e.document, text::CategorySlug(e.record.category(), buffer));
}

// 11.
void Description(const Element& e) {
  if (Contains(kEscapedDescription, e.profile)) {
    text::_fprintfUTF<" opis=\"%s\"">(e.document, text::EscapeText(e.data.description_text));
    return;
  }
  text::_fprintfUTF<" opis=\"%s\"">(e.document,
                                    CollectedText(e.data.description_text, e.data.description_plain_length));
}

// 13.
void PackQuantity(const Element& e) {
  text::_fprintfUTF<" w_paczce=\"%.0f\"">(e.document, e.record.pack_quantity() / 1000.0);
}

// 16.
void ProductExtraFields(const Element& e) {
  if (e.extra_fields != nullptr) e.extra_fields->Write(e.document, e.record.number(), e.warehouse);
}

// clang-format off
constexpr Piece kPieces[] = {
    {When::kAlways, {},                                 StartTag},            // 1
    {When::kUnless, kProfiles<48, 69, 76, 91>,          GrossPrices},         // 2
    {When::kOnly,   kProfiles<107, 112, 113, 117, 201>, PurchasePrices},      // 3
    {When::kAlways, {},                                 ConversionUnit},      // 4
    {When::kOnly,   kProfiles<34, 111>,                 StatisticalCode},     // 5
    {When::kOnly,   kProfiles<59>,                      RoundingBlock},       // 6
    {When::kOnly,   kProfiles<78, 155>,                 WholeOnly},           // 7
    {When::kOnly,   kProfiles<164, 168, 202>,           Promotion},           // 8
    {When::kOnly,   kProfiles<44>,                      ColourAndTandem},     // 9
    {When::kOnly,   kProfiles<30, 203, 207>,            SlugOfCategory},      // 10
    {When::kAlways, {},                                 Description},         // 11
    {When::kAlways, {},                                 MinimumStock},        // 12
    {When::kAlways, {},                                 PackQuantity},        // 13
    {When::kAlways, {},                                 UnitAndKey},          // 14
    {When::kAlways, {},                                 AdditionalPhotos},    // 15
    {When::kOnly,   kProfilesWithProductFields,         ProductExtraFields},  // 16
    {When::kAlways, {},                                 EndTag},              // 17
};
// clang-format on

}  // namespace

void WriteProductElement(host::HostFile* document, std::int16_t warehouse, const ProductRecord& record,
                         const ProductData& data, const OwnerExtraFields* extra_fields) {
  // The record's texts are as CollectProductData left them: terminated.
  Element element{document, warehouse, record, data, frame::InstallationProfile()};
  element.extra_fields = extra_fields;
  WritePieces<kPieces>(element);
}

}  // namespace shoplink::catalog
