// The host records the dictionary sections read: group name entries, the
// category table (96), the size chart (261), the substitutes (275), the
// promotional prices (247) and the individual prices (243). Texts are host
// text; prices are 64-bit floats in ten-thousandths.
//
// Each layout lists the fields the plug-in reads, up to the last of them;
// the host's records may be longer (the descriptor gives their size), except
// the category record, which the category writer copies whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/record/record_fields.h"

namespace shoplink::catalog {

// Host table numbers.
inline constexpr int kCategoryTable = 96;
inline constexpr int kIndividualPriceTable = 243;
inline constexpr int kPromotionTable = 247;
inline constexpr int kSizeChartTable = 261;
inline constexpr int kSubstituteTable = 275;

#pragma pack(push, 1)

// One entry of the host's group name array (GetGroupNames), indexed by group
// number.
struct GroupNameLayout {
  unsigned char head[2];
  char name[31];  // a first byte of 0: no group with this number
};

struct CategoryLayout {
  char name[121];
  std::int16_t code[5];  // c0 (top level) to c4
  std::int16_t id;       // 0: none given
  unsigned char rest[102];
};

struct SizeValueLayout {
  char name[17];  // empty: no value at this position
  char abbreviation[7];
};

inline constexpr int kSizeValueCount = 80;

struct SizeChartLayout {
  unsigned char head[2];
  char name[17];
  char abbreviation[2];  // its first byte is also the feature id; 0: empty record
  SizeValueLayout values[kSizeValueCount];
};

struct SubstituteLayout {
  std::int16_t warehouse;
  std::uint16_t number;  // 0: empty record
  std::int16_t substitute_warehouse;
  std::uint16_t substitute_number;
};

struct PromotionLayout {
  unsigned char head[123];
  char symbol[47];
  double net_after;
  double gross_after;
  std::int16_t price_number;
  double net_before;
  double gross_before;
  char first_day[9];  // host date text; empty: no lower bound
  char last_day[9];   // empty: no upper bound
  unsigned char gap[497];
  std::uint16_t number;  // 0: empty record
  std::int16_t warehouse;
};

struct IndividualPriceLayout {
  unsigned char head[2];
  char customer_symbol[290];
  char product_symbol[156];
  double net;
  double gross;
  std::uint16_t vat_rate;  // key into dictionary 83
  char first_day[9];
  char last_day[9];
  unsigned char gap[527];
  std::uint16_t product_number;
  std::int16_t warehouse;
  std::int32_t customer_number;  // 0: not written
};

#pragma pack(pop)

static_assert(offsetof(GroupNameLayout, name) == 2 && sizeof(GroupNameLayout) == 33);

static_assert(offsetof(CategoryLayout, name) == 0);
static_assert(offsetof(CategoryLayout, code) == 121);
static_assert(offsetof(CategoryLayout, code) + 2 * 1 == 123 && offsetof(CategoryLayout, code) + 2 * 2 == 125);
static_assert(offsetof(CategoryLayout, code) + 2 * 3 == 127 && offsetof(CategoryLayout, code) + 2 * 4 == 129);
static_assert(offsetof(CategoryLayout, id) == 131);
static_assert(sizeof(CategoryLayout) == 235);

static_assert(sizeof(SizeValueLayout) == 24 && offsetof(SizeValueLayout, abbreviation) == 17);
static_assert(offsetof(SizeChartLayout, name) == 2);
static_assert(offsetof(SizeChartLayout, abbreviation) == 19);
static_assert(offsetof(SizeChartLayout, values) == 21);
static_assert(offsetof(SizeChartLayout, values) + offsetof(SizeValueLayout, abbreviation) == 38);
static_assert(sizeof(SizeChartLayout) == 21 + 24 * 80);

static_assert(offsetof(SubstituteLayout, warehouse) == 0 && offsetof(SubstituteLayout, number) == 2);
static_assert(offsetof(SubstituteLayout, substitute_warehouse) == 4);
static_assert(offsetof(SubstituteLayout, substitute_number) == 6 && sizeof(SubstituteLayout) == 8);

static_assert(offsetof(PromotionLayout, symbol) == 123);
static_assert(offsetof(PromotionLayout, net_after) == 170);
static_assert(offsetof(PromotionLayout, gross_after) == 178);
static_assert(offsetof(PromotionLayout, price_number) == 186);
static_assert(offsetof(PromotionLayout, net_before) == 188);
static_assert(offsetof(PromotionLayout, gross_before) == 196);
static_assert(offsetof(PromotionLayout, first_day) == 204);
static_assert(offsetof(PromotionLayout, last_day) == 213);
static_assert(offsetof(PromotionLayout, number) == 719);
static_assert(offsetof(PromotionLayout, warehouse) == 721 && sizeof(PromotionLayout) == 723);

static_assert(offsetof(IndividualPriceLayout, customer_symbol) == 2);
static_assert(offsetof(IndividualPriceLayout, product_symbol) == 292);
static_assert(offsetof(IndividualPriceLayout, net) == 448);
static_assert(offsetof(IndividualPriceLayout, gross) == 456);
static_assert(offsetof(IndividualPriceLayout, vat_rate) == 464);
static_assert(offsetof(IndividualPriceLayout, first_day) == 466);
static_assert(offsetof(IndividualPriceLayout, last_day) == 475);
static_assert(offsetof(IndividualPriceLayout, product_number) == 1011);
static_assert(offsetof(IndividualPriceLayout, warehouse) == 1013);
static_assert(offsetof(IndividualPriceLayout, customer_number) == 1015 && sizeof(IndividualPriceLayout) == 1019);

// Field access: offsets and widths come from the layouts above.

// A group name entry, read in the host's array.
struct GroupNameEntry {
  const unsigned char* bytes;
  static constexpr std::size_t kSize = sizeof(GroupNameLayout);
  FieldText<sizeof(GroupNameLayout::name)> name() const {
    return TextAt<sizeof(GroupNameLayout::name)>(bytes, offsetof(GroupNameLayout, name));
  }
  bool has_group() const { return bytes[offsetof(GroupNameLayout, name)] != 0; }
};

// A category record (a copy the writer holds, or the host's buffer).
struct CategoryRecord {
  const unsigned char* bytes;
  static constexpr std::size_t kSize = sizeof(CategoryLayout);
  static constexpr int kCodeParts = 5;

  FieldText<sizeof(CategoryLayout::name)> name() const {
    return TextAt<sizeof(CategoryLayout::name)>(bytes, offsetof(CategoryLayout, name));
  }
  // Code part 0 (top level) to 4.
  std::int16_t code(int part) const {
    return ReadAt<std::int16_t>(bytes, offsetof(CategoryLayout, code) + 2 * static_cast<std::size_t>(part));
  }
  std::int16_t id() const { return ReadAt<std::int16_t>(bytes, offsetof(CategoryLayout, id)); }
  static void SetId(unsigned char* record, std::int16_t id) {
    WriteAt<std::int16_t>(record, offsetof(CategoryLayout, id), id);
  }
};

struct SizeChartRecord {
  const unsigned char* bytes;
  static constexpr int kValueCount = kSizeValueCount;

  FieldText<sizeof(SizeChartLayout::name)> name() const {
    return TextAt<sizeof(SizeChartLayout::name)>(bytes, offsetof(SizeChartLayout, name));
  }
  FieldText<sizeof(SizeChartLayout::abbreviation)> abbreviation() const {
    return TextAt<sizeof(SizeChartLayout::abbreviation)>(bytes, offsetof(SizeChartLayout, abbreviation));
  }
  // The first byte of the abbreviation as an unsigned number; 0: empty record.
  int feature_id() const { return bytes[offsetof(SizeChartLayout, abbreviation)]; }
  FieldText<sizeof(SizeValueLayout::name)> value_name(int i) const {
    return TextAt<sizeof(SizeValueLayout::name)>(bytes, ValueOffset(i) + offsetof(SizeValueLayout, name));
  }
  FieldText<sizeof(SizeValueLayout::abbreviation)> value_abbreviation(int i) const {
    return TextAt<sizeof(SizeValueLayout::abbreviation)>(bytes,
                                                         ValueOffset(i) + offsetof(SizeValueLayout, abbreviation));
  }

 private:
  static std::size_t ValueOffset(int i) {
    return offsetof(SizeChartLayout, values) + sizeof(SizeValueLayout) * static_cast<std::size_t>(i);
  }
};

struct SubstituteRecord {
  const unsigned char* bytes;
  std::int16_t warehouse() const { return ReadAt<std::int16_t>(bytes, offsetof(SubstituteLayout, warehouse)); }
  std::uint16_t number() const { return ReadAt<std::uint16_t>(bytes, offsetof(SubstituteLayout, number)); }
  std::int16_t substitute_warehouse() const {
    return ReadAt<std::int16_t>(bytes, offsetof(SubstituteLayout, substitute_warehouse));
  }
  std::uint16_t substitute_number() const {
    return ReadAt<std::uint16_t>(bytes, offsetof(SubstituteLayout, substitute_number));
  }
};

// Host date texts: "the first day" and "the last day" fields, copied out.
inline constexpr std::size_t kHostDateWidth = 9;

struct PromotionRecord {
  const unsigned char* bytes;
  FieldText<sizeof(PromotionLayout::symbol)> symbol() const {
    return TextAt<sizeof(PromotionLayout::symbol)>(bytes, offsetof(PromotionLayout, symbol));
  }
  double net_after() const { return ReadAt<double>(bytes, offsetof(PromotionLayout, net_after)); }
  double gross_after() const { return ReadAt<double>(bytes, offsetof(PromotionLayout, gross_after)); }
  std::int16_t price_number() const { return ReadAt<std::int16_t>(bytes, offsetof(PromotionLayout, price_number)); }
  double net_before() const { return ReadAt<double>(bytes, offsetof(PromotionLayout, net_before)); }
  double gross_before() const { return ReadAt<double>(bytes, offsetof(PromotionLayout, gross_before)); }
  FieldText<kHostDateWidth> first_day() const {
    return TextAt<kHostDateWidth>(bytes, offsetof(PromotionLayout, first_day));
  }
  FieldText<kHostDateWidth> last_day() const {
    return TextAt<kHostDateWidth>(bytes, offsetof(PromotionLayout, last_day));
  }
  std::uint16_t number() const { return ReadAt<std::uint16_t>(bytes, offsetof(PromotionLayout, number)); }
  std::int16_t warehouse() const { return ReadAt<std::int16_t>(bytes, offsetof(PromotionLayout, warehouse)); }
};

struct IndividualPriceRecord {
  const unsigned char* bytes;
  FieldText<sizeof(IndividualPriceLayout::customer_symbol)> customer_symbol() const {
    return TextAt<sizeof(IndividualPriceLayout::customer_symbol)>(bytes,
                                                                  offsetof(IndividualPriceLayout, customer_symbol));
  }
  FieldText<sizeof(IndividualPriceLayout::product_symbol)> product_symbol() const {
    return TextAt<sizeof(IndividualPriceLayout::product_symbol)>(bytes,
                                                                 offsetof(IndividualPriceLayout, product_symbol));
  }
  double net() const { return ReadAt<double>(bytes, offsetof(IndividualPriceLayout, net)); }
  double gross() const { return ReadAt<double>(bytes, offsetof(IndividualPriceLayout, gross)); }
  // The key itself, for GetDictionaryText.
  const unsigned char* vat_rate_key() const { return bytes + offsetof(IndividualPriceLayout, vat_rate); }
  FieldText<kHostDateWidth> first_day() const {
    return TextAt<kHostDateWidth>(bytes, offsetof(IndividualPriceLayout, first_day));
  }
  FieldText<kHostDateWidth> last_day() const {
    return TextAt<kHostDateWidth>(bytes, offsetof(IndividualPriceLayout, last_day));
  }
  std::uint16_t product_number() const {
    return ReadAt<std::uint16_t>(bytes, offsetof(IndividualPriceLayout, product_number));
  }
  std::int16_t warehouse() const { return ReadAt<std::int16_t>(bytes, offsetof(IndividualPriceLayout, warehouse)); }
  std::int32_t customer_number() const {
    return ReadAt<std::int32_t>(bytes, offsetof(IndividualPriceLayout, customer_number));
  }
};

}  // namespace shoplink::catalog
