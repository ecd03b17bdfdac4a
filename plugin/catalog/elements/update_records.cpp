// WriteUpdateRecords: the fourteen pieces of the update element in their
// order, each written for the profiles its row names.
#include <cstring>

#include "catalog/elements/product_selection.h"
#include "catalog/elements/safe_attribute.h"
#include "catalog/elements/update_element.h"
#include "catalog/elements/update_start_tag.h"
#include "catalog/record/export_texts.h"
#include "catalog/record/record.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

// clang-format off
constexpr auto kUpdateUnavailable = kProfiles<116, 158, 183, 225>;
// For this profile the symbol is put together from two codes instead of being read from the symbol
// field.
constexpr auto kSymbolFromCodes = kProfiles<26>;  // "symbol": "<pkwiu>.<index>"
constexpr auto kFixedWarehouse = kProfiles<104>;  // "idmag": 2
constexpr std::int16_t kFixedWarehouseNumber = 2;
// clang-format on

struct Element {
  // What a piece writer gets for one product: all borrowed from WriteElement and valid only during
  // its call.
  host::HostFile* document;
  const ProductRecord& record;
  const ProductData& data;
};

bool Bit(const ProductRecord& r, std::uint32_t bit) { return (r.flags() & bit) != 0; }

// 3. The mass of a product sold by weight or volume.
double Mass(const ProductRecord& r) {
  const char* conv = r.conv_unit();
  // Compared by prefix, so that "kg." and "litry" count as well; the unit further down has to be
  // exactly "kg".
  const bool by_weight = std::strncmp(conv, "kg", 2) == 0 || std::strncmp(conv, "litr", 4) == 0;
  // The factor is in ten-thousandths: 7500 gives 0.75. With a factor of 0 the product's own unit
  // is tried instead, and a product that fits neither test is written with mass 0.000.
  if (by_weight && r.conv_factor() != 0) return r.conv_factor() / 10000.0;
  if (std::strcmp(r.unit(), "kg") == 0) return 1.0;
  return 0;
}

void GrossPrices(const Element& e) { WriteUpdateGrossPrices(e.document, e.data.gross_prices); }
void MassPiece(const Element& e) { text::_fprintfUTF<" masa=\"%.3f\"">(e.document, Mass(e.record)); }
void PurchasePrices(const Element& e) {
  text::_fprintfUTF<" cenazn=\"%.2f\" cenazb=\"%.2f\"">(e.document, e.data.purchase_prices[0],
                                                        e.data.purchase_prices[1]);
}

// 5. Escaped for the shop as the installation shows it; bytes XML cannot
// carry are dropped first (the escaper turns only tab and line ends into
// spaces).
void ShortName(const Element& e) {
  // Zeroed and as long as the field: the loop stops one byte short, so the last byte stays the NUL
  // that ends the text.
  char name[sizeof(ProductTableLayout::short_name)] = {};
  std::size_t used = 0;
  for (const char* p = e.record.short_name(); *p != '\0' && used + 1 < sizeof name; ++p) {
    // Where char is signed, a letter above 0x7F would be negative and fail the comparison with
    // 0x20; as an unsigned byte it is kept.
    const auto byte = static_cast<unsigned char>(*p);
    if (byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r') name[used++] = *p;
  }
  text::_fprintfUTF<" nazwa_skrocona=\"%s\" ">(e.document, text::EscapeText(name));
}

void RoundingBlock(const Element& e) {
  text::_fprintfUTF<" blok_zaokr=\"%d\"">(e.document, Bit(e.record, kFlagRoundingBlock) ? 1 : 0);
}
void WholeOnly(const Element& e) {
  text::_fprintfUTF<" spr_w_calosci=\"%d\"">(e.document, Bit(e.record, kFlagWholeOnly) ? 1 : 0);
}
void StatisticalCode(const Element& e) {
  const Attribute<sizeof(ProductTableLayout::pkwiu)> pkwiu(e.record.pkwiu());
  text::_fprintfUTF<" pkwiu=\"%s\"">(e.document, pkwiu.view());
}

// 9. The time without leading zeros: 9:05:07 is "9:5:7".
void ChangeTime(const Element& e) {
  char date[kExpiryDateSize] = {};
  text::FormatDate(date, e.record.change_date());
  // Minutes and seconds come as one count of seconds within the hour: 307 gives 5 and 7.
  const int minsec = e.record.change_minsec();
  text::_fprintfUTF<" dataZmian=\"%s\" godzZmian=\"%d:%d:%d\"">(e.document, date, e.record.change_hour(), minsec / 60,
                                                                minsec % 60);
}

void Producer(const Element& e) {
  const Attribute<sizeof(ProductTableLayout::producer)> producer(e.record.producer());
  text::_fprintfUTF<" producent=\"%s\"">(e.document, producer.view());
}
void Promotion(const Element& e) {
  text::_fprintfUTF<" promocja=\"%d\"">(e.document, Bit(e.record, kFlagPromotion) ? 1 : 0);
}
void MinimumStock(const Element& e) {
  // Stored in thousandths: 2500 is written as "2.50".
  text::_fprintfUTF<" stan_min=\"%.2f\"">(e.document, e.record.min_stock() / 1000.0);
}
void PackQuantity(const Element& e) {
  // Thousandths too, but rounded to a whole number: 12000 gives "12" and 1600 gives "2".
  text::_fprintfUTF<" w_paczce=\"%.0f\"">(e.document, e.record.pack_quantity() / 1000.0);
}
// The start tag stays open until this piece, so it has to come last: an attribute written after it
// would land outside the element.
void EndTag(const Element& e) { text::_fprintfUTF<" ></produkt>\n">(e.document); }

// A row of the piece table. Every row that applies to the profile is written, from the top down,
// so the order of the rows is the order of the attributes. No row stands in for another, unlike
// the steps of the selection rules.
struct Piece {
  When when;
  ProfileList profiles;
  void (*write)(const Element&);
};

// Piece 1, the start of the start tag, is written before these.
// clang-format off
constexpr Piece kPieces[] = {
    {When::kUnless, kProfiles<48, 69, 76, 91>,     GrossPrices},      // 2
    {When::kOnly,   kProfiles<224>,                MassPiece},        // 3
    {When::kOnly,   kProfiles<107, 112, 113, 201>, PurchasePrices},   // 4
    {When::kOnly,   kProfiles<1>,                  ShortName},        // 5
    {When::kOnly,   kProfiles<59>,                 RoundingBlock},    // 6
    {When::kOnly,   kProfiles<78, 155>,            WholeOnly},        // 7
    {When::kOnly,   kProfiles<34, 111>,            StatisticalCode},  // 8
    {When::kOnly,   kProfiles<34>,                 ChangeTime},       // 9
    {When::kOnly,   kProfiles<119, 160, 167>,      Producer},         // 10
    {When::kOnly,   kProfiles<202>,                Promotion},        // 11
    {When::kAlways, {},                            MinimumStock},     // 12
    {When::kAlways, {},                            PackQuantity},     // 13
    {When::kAlways, {},                            EndTag},           // 14
};
// clang-format on

bool Applies(const Piece& piece, int profile) { return RowApplies(piece.when, Contains(piece.profiles, profile)); }

// Gathers the values of piece 1 in local buffers, writes it, then lets the table append the
// remaining attributes and the end tag. The record's texts must be terminated already, since they
// are compared and formatted as C strings.
void WriteElement(host::HostFile* document, std::int16_t warehouse, const ProductRecord& record, int profile) {
  ProductData data{};
  SelectPrices(record, warehouse, &data);
  char group_name[kGroupNameSize];
  // Taken into a buffer of its own before ComputeExpiryDate is called, the order UpdateStart asks
  // for.
  GroupName(record, group_name);
  char symbol[2 * sizeof(ProductTableLayout::symbol) + 1];
  if (Contains(kSymbolFromCodes, profile)) {
    // Codes "12.3" and "A7" give "12.3.A7". The index is read here as stored; WriteUpdateStart
    // cleans it in place later, so a "<" in it becomes an entity in "symbol" but a space in
    // "indeks".
    text::FormatText<"%s.%s">(symbol, record.pkwiu(), record.index_code());
  } else {
    text::FormatText<"%s">(symbol, record.symbol());
  }
  // Only "idmag" changes: product 123 of warehouse 0 keeps the id "0000123" while its "idmag" says
  // 2.
  const std::int16_t idmag = Contains(kFixedWarehouse, profile) ? kFixedWarehouseNumber : warehouse;
  char expiry[kExpiryDateSize] = {};
  ComputeExpiryDate(record, warehouse, expiry);
  // Holds pointers to the locals above, so it must not outlive this call. Stock goes from
  // thousandths to units: 1500 becomes 1.5.
  const UpdateStart start{warehouse, record.number(), symbol, idmag, data.prices, record.stock() / 1000.0, group_name};
  WriteUpdateStart(document, start, record, expiry);
  const Element element{document, record, data};
  for (const Piece& piece : kPieces) {
    if (Applies(piece, profile)) piece.write(element);
  }
}

}  // namespace

int WriteUpdateRecords(std::int16_t warehouse, host::HostFile* document, bool admit_without_stock) {
  unsigned char* current = PrepareProductTable();
  const int profile = frame::InstallationProfile();
  // Asked before the table pointer is checked, so that these installations get the message even
  // when the product table could not be prepared.
  if (Contains(kUpdateUnavailable, profile)) {
    host::ShowMessage(messages::kUpdateUnavailable.c_str());
    return 0;
  }
  if (current == nullptr) return 0;

  // Built once: the profile does not change during the scan, so each product is asked only the
  // tests already picked for it.
  const ProductSelection selection = ProductSelection::ForUpdate(profile, admit_without_stock);
  int written = 0;
  TableScan scan;
  if (!scan.OpenWarehouse(warehouse)) return 0;
  while (scan.Next()) {
    const ProductRecord record(current);
    // Must come before the selection and the writers: the producer test, the unit comparison and
    // the formatting all read these fields up to a NUL. The record is made anew on each pass,
    // because Next brings another product into the same buffer.
    record.TerminateTexts();
    if (selection.PassedOver(record)) continue;
    WriteElement(document, warehouse, record, profile);
    ++written;
  }
  return written;
}

}  // namespace shoplink::catalog
