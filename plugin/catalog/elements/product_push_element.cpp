// WriteProductPushElement: the twelve pieces of the push form in their
// order, each written for the profiles its row names.
#include "catalog/elements/product_push_element.h"

#include "catalog/elements/product_pieces.h"
#include "catalog/elements/safe_attribute.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

using namespace product_pieces;

// 1. The start of the start tag; "idmag" is the warehouse for every profile.
void StartTag(const Element& e) {
  const ProductRecord& r = e.record;
  // Must outlive the write below, which takes views into its buffers.
  const StartTexts t(e);
  const double* p = e.data.prices;
  // The tag stays open here and UnitAndKey closes it. In kPieces, rows that write attributes must
  // therefore stand before UnitAndKey, and rows that write child elements between it and EndTag.
  text::_fprintfUTF<
      "<produkt id=\"%02d%05hu\" symbol=\"%s\" indeks=\"%s\" idmag=\"%d\" nazwa=\"%s\" grupa=\"%d\" "
      "kategoria=\"%d\" cena=\"%.2f\" cena2=\"%.2f\" cena3=\"%.2f\" cena4=\"%.2f\" cena5=\"%.2f\" "
      "vat=\"%s\" dostepny=\"%.2f\" foto=\"%s\" dataZmian=\"%s\" masa=\"%.3f\" producent=\"%s\" "
      "nieaktywny=\"%d\"">(e.document, e.warehouse, r.number(), t.symbol.view(), t.index.view(), e.warehouse,
                           e.data.name_text, r.group(), r.category(), p[0], p[1], p[2], p[3], p[4], t.vat.view(),
                           r.stock() / 1000.0, t.photo.view(), t.change_date(), e.data.mass, t.producer.view(),
                           e.data.inactive);
}

// 5. The tandem is the table's current product's, not the row's.
void ColourAndTandem(const Element& e) {
  text::_fprintfUTF<" kolor=\"%d\"">(e.document, e.data.color);
  // These zeros are what is written without a current record: tandem="0000000".
  std::int16_t tandem_warehouse = 0;
  std::int32_t tandem_number = 0;
  if (e.current_product != nullptr) {
    // The buffer is raw record bytes, so both values are read by their offsets in the layout, each
    // with the width of its field.
    tandem_warehouse = ReadAt<std::int16_t>(e.current_product, offsetof(ProductTableLayout, tandem_warehouse));
    tandem_number = ReadAt<std::int32_t>(e.current_product, offsetof(ProductTableLayout, tandem_number));
  }
  // Warehouse 2 and number 40000 give "0240000"; the cast keeps the number unsigned for the
  // format.
  text::_fprintfUTF<" tandem=\"%02d%05hu\"">(e.document, tandem_warehouse, static_cast<std::uint16_t>(tandem_number));
}

// 8. As collected: the collector has made it safe for the attribute.
void Description(const Element& e) { text::_fprintfUTF<" opis=\"%s\"">(e.document, e.data.description_text); }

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

}  // namespace

// The profile is read once per element and selects the rows. Profile 44, for example, writes rows
// 1, 2, 5 and 7 to 12, while profile 48 also loses row 2 and writes only 1 and 7 to 12.
void WriteProductPushElement(host::HostFile* document, std::int16_t warehouse, const ProductRecord& record,
                             const ProductData& data, const unsigned char* current_product) {
  // Comes before any piece, because pieces read the record's texts as C strings, such as the two
  // codes that form the symbol for profile 26. It changes the caller's copy.
  record.TerminateTexts();
  // The extra fields stay null, which is enough here because no row of this table reads them. The
  // temporary holds references to the record and data and lives until the last piece is written.
  WritePieces<kPieces>(Element{document, warehouse, record, data, frame::InstallationProfile(), current_product});
}

}  // namespace shoplink::catalog
