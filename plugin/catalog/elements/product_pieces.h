// The pieces the product element and its push form write alike, and the
// table that says for which profiles a piece is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "catalog/elements/extra_fields.h"
#include "catalog/elements/safe_attribute.h"
#include "catalog/record/profile_index.h"
#include "catalog/record/record.h"
#include "frame/host_types.h"
#include "frame/profile_rules.h"
#include "text/piece_format.h"

namespace shoplink::catalog::product_pieces {

// What a piece reads: the open document, the warehouse, the product (the
// caller's copy) and its collected data, the installation profile, and for
// the push form table 49's current record buffer (null in the catalogue).
struct Element {
  host::HostFile* document;
  std::int16_t warehouse;
  const ProductRecord& record;
  const ProductData& data;
  int profile;
  const unsigned char* current_product = nullptr;
  const OwnerExtraFields* extra_fields = nullptr;
};

// The texts of the start tag that both forms write: "symbol" (profile 26:
// the statistical code, a full stop and the index), "indeks", "vat",
// "foto", "producent" and "dataZmian".
struct StartTexts {
  explicit StartTexts(const Element& e);
  char symbol_text[2 * sizeof(ProductTableLayout::symbol) + 1];
  Attribute<sizeof symbol_text> symbol;
  Attribute<sizeof(ProductTableLayout::index_code)> index;
  Attribute<kDictionaryTextLength> vat;
  Attribute<kPhotoSize> photo;
  Attribute<sizeof(ProductTableLayout::producer)> producer;
  // "dataZmian", in a buffer a piece copies it from whole.
  text::PaddedText change_date() const { return {change_date_text, change_date_length, true}; }
  char change_date_text[text::PaddedText::kReach > kExpiryDateSize ? text::PaddedText::kReach : kExpiryDateSize] = {};
  std::size_t change_date_length = 0;
};

// GetDictionaryText (null, 0, key, dictionary); "" when the host has none.
const char* DictionaryText(const void* key, std::int32_t dictionary);

void GrossPrices(const Element& e);       // " cena1b=..." to " cena5b=..."
void PurchasePrices(const Element& e);    // " cenazn=... cenazb=..."
void ConversionUnit(const Element& e);    // " jednostka_przel=..."
void RoundingBlock(const Element& e);     // " blok_zaokr=..."
void WholeOnly(const Element& e);         // " spr_w_calosci=..."
void MinimumStock(const Element& e);      // " stan_min=..."
void UnitAndKey(const Element& e);        // " jm=... klucz=...">", the start tag's end
void AdditionalPhotos(const Element& e);  // "dod_obrazek" of photos 2 to 6, the real warehouse
void EndTag(const Element& e);            // "</produkt>"

struct Piece {
  When when;
  ProfileSet profiles;
  void (*write)(const Element&);
};

constexpr bool Applies(const Piece& piece, int profile) { return RowApplies(piece.when, piece.profiles.Has(profile)); }

// The rows of a piece table that apply to each indexed profile, a bit each,
// worked out while compiling.
template <const auto& kTable>
inline constexpr auto kRowsOfProfile = [] {
  static_assert(std::size(kTable) <= 32);
  std::array<std::uint32_t, kIndexedProfiles> rows{};
  for (int profile = 0; profile < kIndexedProfiles; ++profile) {
    for (std::size_t i = 0; i < std::size(kTable); ++i) {
      if (Applies(kTable[i], profile)) rows[profile] |= std::uint32_t{1} << i;
    }
  }
  return rows;
}();

template <const auto& kTable>
std::uint32_t RowsOf(int profile) {
  if (Indexed(profile)) return kRowsOfProfile<kTable>[profile];
  std::uint32_t rows = 0;
  for (std::size_t i = 0; i < std::size(kTable); ++i) {
    if (Applies(kTable[i], profile)) rows |= std::uint32_t{1} << i;
  }
  return rows;
}

// Writes the pieces of the table `kTable` that apply to `element`'s profile,
// in their order. The table is a template argument, so that each row is a
// direct call, a row for every profile is not tested at all and the others
// are one bit of the profile's rows.
template <const auto& kTable>
void WritePieces(const Element& element) {
  const std::uint32_t rows = RowsOf<kTable>(element.profile);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (((kTable[I].when == When::kAlways || (rows >> I & 1) != 0) ? kTable[I].write(element) : void()), ...);
  }
  (std::make_index_sequence<std::size(kTable)>{});
}

}  // namespace shoplink::catalog::product_pieces
