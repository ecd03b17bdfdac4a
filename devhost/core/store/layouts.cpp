/*
 * Describes, as compile-time data, how the records of the host's tables are packed. Small helpers
 * build the field entries, one array per table lists them by byte offset, and a static_assert
 * after each array stops the build when fields overlap or run past the record. The arrays are then
 * joined with their record sizes into table descriptions, which the functions at the end hand out
 * by span, pointer or reference. Nothing changes at run time, so those results stay valid for the
 * whole run. An offset repeated in the offsets namespace of the header must be changed in both
 * places.
 */
#include "devhost/core/store/layouts.h"

namespace devhost::store {
namespace {

// Makes a single element: count 1, first index 1, stride 0, which Array replaces. The names are
// held as a span and not copied, so they must come from an array that lives as long as the
// layouts, as the tables of names below do.
constexpr FieldLayout Field(const char* name, std::uint16_t offset, std::uint16_t width, FieldKind kind,
                            std::uint32_t scale = 0, std::span<const NamedValue> names = {}) {
  return FieldLayout{name, offset, width, kind, scale, 1, 1, 0, names};
}
// The width includes the closing NUL: a text of width 17 holds at most 16 characters.
constexpr FieldLayout Text(const char* name, std::uint16_t offset, std::uint16_t width) {
  return Field(name, offset, width, FieldKind::kText);
}
// These helpers tie the width to the kind. Packing copies 2 or 4 bytes by the kind alone and never
// looks at the width, so a different width would only mislead the overlap check.
constexpr FieldLayout I16(const char* name, std::uint16_t offset) { return Field(name, offset, 2, FieldKind::kInt16); }
constexpr FieldLayout U16(const char* name, std::uint16_t offset) { return Field(name, offset, 2, FieldKind::kUInt16); }
constexpr FieldLayout I32(const char* name, std::uint16_t offset) { return Field(name, offset, 4, FieldKind::kInt32); }
// Quantities in thousandths, factors in ten-thousandths.
constexpr FieldLayout Fixed32(const char* name, std::uint16_t offset, std::uint32_t scale) {
  // The scale has to be a power of ten from 10 up, since packing derives the number of decimals
  // from it: 1000 keeps three, so 12.5 is stored as 12500.
  return Field(name, offset, 4, FieldKind::kFixed32, scale);
}
// Prices and amounts in ten-thousandths.
constexpr FieldLayout Fixed64(const char* name, std::uint16_t offset, std::uint32_t scale = 10000) {
  // The double holds a whole number of ten-thousandths, 12.50 as 125000.0, so the decimals bring
  // no binary fractions into the record.
  return Field(name, offset, 8, FieldKind::kFixed64, scale);
}
// Packing hands the date code a pointer without this width, so the 9 has to agree with what that
// code writes; here it serves the overlap check.
constexpr FieldLayout Date(const char* name, std::uint16_t offset) { return Field(name, offset, 9, FieldKind::kDate); }
// Changes and returns its own copy of the field. Element e starts at offset + e * stride:
// net_price.1 lies at 247 and net_price.10 at 247 + 9 * 8 = 319, ending where gross_price starts,
// at 327. A stride wider than the element leaves room for a second array in the gaps.
constexpr FieldLayout Array(FieldLayout field, std::uint8_t count, std::uint8_t first_index, std::uint16_t stride) {
  field.count = count;
  field.first_index = first_index;
  field.stride = stride;
  return field;
}

// Every element inside the record, none overlapping another.
template <std::size_t N>
constexpr bool FitsRecord(const FieldLayout (&fields)[N], std::size_t size) {
  for (std::size_t i = 0; i < N; ++i) {
    const FieldLayout& a = fields[i];
    // A count of 0 would slip through the loops unchecked. Elements of one array are compared
    // nowhere below, so the stride must keep them apart here; a single element may have stride 0.
    if (a.count == 0 || (a.count > 1 && a.stride < a.width)) return false;
    for (std::size_t e = 0; e < a.count; ++e) {
      std::size_t a_start = a.offset + e * a.stride;
      if (a_start + a.width > size) return false;
      // Starting after i compares each pair of fields once, which is enough because the overlap
      // test is symmetric.
      for (std::size_t j = i + 1; j < N; ++j) {
        const FieldLayout& b = fields[j];
        for (std::size_t f = 0; f < b.count; ++f) {
          std::size_t b_start = b.offset + f * b.stride;
          // The ranges are half-open, so fields may touch: a product's name covers bytes 2 to 122
          // and its symbol starts at 123.
          if (a_start < b_start + b.width && b_start < a_start + a.width) return false;
        }
      }
    }
  }
  return true;
}

// Each value is a bit mask. A set bit without a name here is not lost on reading: UnpackFlags
// writes it as a hexadecimal number.
constexpr NamedValue kProductFlags[] = {
    {"inactive", 0x20}, {"web", 0x40}, {"rounding_block", 0x80}, {"whole_only", 0x800}, {"promotion", 0x1000000},
};

// The numbers are what data_type holds in the record, and packing.cpp picks the storage of the
// value by the same numbers in its ExtraType, so the two must be changed together.
constexpr NamedValue kExtraTypes[] = {
    {"tekstowy", 0},    {"e-mail", 1},   {"www", 2},   {"plik", 3},  {"grafika", 4}, {"kwota", 5},
    {"ilość", 6},       {"data", 7},     {"flaga", 8}, {"towar", 9}, {"termin", 10}, {"liczba całkowita", 11},
    {"ciąg bitów", 12}, {"binarny", 13},
};

constexpr NamedValue kOwnerTables[] = {{"product", kProductFieldOwner}, {"customer", kCustomerFieldOwner}};

// An enum value is matched as a whole and not bit by bit, so the combination 1 | 2 = 3 needs an
// entry of its own.
constexpr NamedValue kCustomerKinds[] = {
    {"buyer", kCustomerBuyer}, {"supplier", kCustomerSupplier}, {"both", kCustomerBuyer | kCustomerSupplier}};

// ProductTable (49).
constexpr FieldLayout kProductFields[] = {
    Text("name", 2, 121),
    Text("symbol", 123, 17),
    Text("index_code", 140, 17),
    Text("unit", 157, 18),
    Fixed32("stock", 175, 1000),
    I32("vat_rate", 227),
    Fixed64("purchase_net", 231),
    Fixed64("purchase_gross", 239),
    Array(Fixed64("net_price", 247), 10, 1, 8),
    Array(Fixed64("gross_price", 327), 10, 1, 8),
    I32("sales_value", 407),
    Fixed32("min_stock", 449, 1000),
    Text("producer", 457, 26),
    Text("short_name", 483, 41),
    I16("group", 524),
    I16("category", 526),
    Text("pkwiu", 528, 15),
    Text("key", 543, 11),
    Field("conv_unit", 554, 4, FieldKind::kTextFull),
    Fixed32("conv_factor", 558, 10000),
    Field("flags", 562, 4, FieldKind::kFlags32, 0, kProductFlags),
    Text("description", 606, 103),
    I32("tandem_number", 709),
    I16("tandem_warehouse", 717),
    I16("change_hour", 812),
    I16("color", 875),
    I16("change_minsec", 1007),
    Fixed32("pack_quantity", 1009, 1000),
    Date("change_date", 1013),
    U16("number", 1022),
};
// The last field ends exactly at the record's end: 1022 + 2 = 1024. Gaps between fields, such as
// bytes 179 to 226, pass the check.
static_assert(FitsRecord(kProductFields, kProductRecordSize));

// ExtraFieldTable (227): the owner, the type, the field's name (by which
// GetExtraField finds it), the owner table, the label, the value.
constexpr FieldLayout kExtraFields[] = {
    I32("owner_number", 0),
    I16("owner_sub", 4),
    Field("data_type", 6, 2, FieldKind::kEnum16, 0, kExtraTypes),
    Text("name", 8, 41),
    Field("owner_table", 49, 2, FieldKind::kEnum16, 0, kOwnerTables),
    Text("label", 62, 41),
    Field("value", 103, kExtraFieldRecordSize - 103, FieldKind::kExtraValue),
};
// The value takes all that is left, 2048 - 103 = 1945 bytes; numeric types use only the first few
// of them.
static_assert(FitsRecord(kExtraFields, kExtraFieldRecordSize));

// ProductCardTable (51): one entry of a stock card file.
constexpr FieldLayout kCardEntryFields[] = {
    Date("date", 0),
    Text("document", 9, 31),
    Field("has_expiry", 136, 1, FieldKind::kByte),
    Fixed32("quantity", 170, 1000),
    Fixed32("adjustment", 174, 1000),
    Date("expiry", 237),
    I32("counts", 428),
};
static_assert(FitsRecord(kCardEntryFields, kCardEntryRecordSize));

// CategoryTable (96).
constexpr FieldLayout kCategoryFields[] = {
    Text("name", 0, 121),
    Field("code", 121, 10, FieldKind::kCode5),
    I16("id", 131),
};
// A code is copied as five 16-bit parts, ten bytes, so it fills 121 to 130 and the id follows at
// once.
static_assert(FitsRecord(kCategoryFields, kCategoryRecordSize));

// UnitConversionTable (117).
constexpr FieldLayout kUnitFields[] = {
    Text("symbol", 0, 17),      Fixed32("multiplier", 17, 1000), Fixed64("net_price", 42),
    Fixed64("gross_price", 50), I16("product_warehouse", 140),   U16("product_number", 142),
};
static_assert(FitsRecord(kUnitFields, kUnitConversionRecordSize));

// SizeChartTable (261): the first byte of the abbreviation is the feature id.
constexpr FieldLayout kSizeChartFields[] = {
    Text("name", 2, 17),
    Text("abbreviation", 19, 2),
    Array(Text("value_name", 21, 17), 80, 0, 24),
    Array(Text("value_short", 38, 7), 80, 0, 24),
};
// The two arrays interleave: each 24-byte step holds 17 bytes of name and 7 of short form. The
// last pair starts at 21 + 79 * 24 = 1917 and ends at 1941, within the 2021 bytes.
static_assert(FitsRecord(kSizeChartFields, kSizeChartRecordSize));

// SubstituteTable (275).
constexpr FieldLayout kSubstituteFields[] = {
    I16("warehouse", 0),
    U16("number", 2),
    I16("substitute_warehouse", 4),
    U16("substitute_number", 6),
};
static_assert(FitsRecord(kSubstituteFields, kSubstituteRecordSize));

// PromotionTable (247).
constexpr FieldLayout kPromotionFields[] = {
    Text("name", 2, 121),     Text("symbol", 123, 17),    Fixed64("net_after", 170),    Fixed64("gross_after", 178),
    I16("price_number", 186), Fixed64("net_before", 188), Fixed64("gross_before", 196), Date("first_day", 204),
    Date("last_day", 213),    U16("number", 719),         I16("warehouse", 721),
};
static_assert(FitsRecord(kPromotionFields, kPromotionRecordSize));

// CustomerTable (35). Texts reach to the next field the host reads.
constexpr FieldLayout kCustomerFields[] = {
    Field("kind", 0, 2, FieldKind::kEnum16, 0, kCustomerKinds),
    Text("symbol", 2, 17),
    Text("name", 19, 101),
    Text("address", 120, 56),
    Text("nip", 176, 14),
    I16("payment", 190),
    I16("term", 192),
    Text("surname", 194, 31),
    Fixed32("discount", 225, 1000),
    I16("price_level", 229),
    Fixed64("balance_limit", 367),
    Text("phone", 375, 206),
    Text("info3", 581, 50),
    Fixed32("quantity1", 631, 1000),
    I16("payer", 655),
    Text("email", 855, 677),
    I32("number", 1532),
};
// The email ends at 855 + 677 = 1532, right where the number starts, so widening it by one byte
// stops the build.
static_assert(FitsRecord(kCustomerFields, kCustomerRecordSize));

// IndividualPriceTable (243).
constexpr FieldLayout kIndividualPriceFields[] = {
    Text("customer_symbol", 2, 17), Text("product_symbol", 292, 17),
    Fixed64("net_price", 448),      Fixed64("gross_price", 456),
    I16("vat_rate", 464),           Date("first_day", 466),
    Date("last_day", 475),          U16("product_number", 1011),
    I16("product_warehouse", 1013), I32("customer_number", 1015),
};
static_assert(FitsRecord(kIndividualPriceFields, kIndividualPriceRecordSize));

// SalesTable (44): sales document headers. `number` (the document's number
// in the store), `document` and `date` are the development host's own; the
// rest stand where the plug-in reads them.
constexpr FieldLayout kSalesFields[] = {
    Text("order_id", 2, 17),
    Text("order_id_alt", 19, 17),
    Text("document", 36, 31),
    Date("date", 67),
    Field("status_pending", 230, 1, FieldKind::kByte),
    Field("entry_flags", 403, 1, FieldKind::kByte),
    Text("recipient_name", 405, 31),
    Text("remarks", 436, 1429 - 436),
    I16("ready_flag", 1429),
    I32("customer_number", 1453),
    I32("number", 1457),
};
// The width of the remarks is written as a difference to show that they reach up to ready_flag:
// 993 bytes, the NUL included.
static_assert(FitsRecord(kSalesFields, kSalesRecordSize));

// SalesDocTable (45): the items of sales documents. `document` (the number
// of the item's document), `name`, `unit`, `quantity` and `gross_price` are
// the development host's own.
constexpr FieldLayout kSalesItemFields[] = {
    Text("name", 2, 121),        Text("symbol", 123, 17),     Text("unit", 157, 18),   Fixed32("quantity", 175, 1000),
    Fixed64("gross_price", 179), Text("item_pkwiu", 280, 15), I32("sales_value", 467), I32("document", 471),
    I16("warehouse", 509),       U16("product_number", 511),
};
static_assert(FitsRecord(kSalesItemFields, kSalesItemRecordSize));

// The asserts above check each array against its size constant, but not that a row here pairs the
// right two. The sub-number key of products is no field of the record.
constexpr TableLayout kTables[] = {
    {kProductTable, "products", "products.txt", "product", kProductRecordSize, kProductFields, "warehouse", "symbol"},
    {kExtraFieldTable, "additional fields", "extra_fields.txt", "field", kExtraFieldRecordSize, kExtraFields, nullptr,
     "name"},
    {kCategoryTable, "categories", "categories.txt", "category", kCategoryRecordSize, kCategoryFields, nullptr, "name"},
    {kUnitConversionTable, "sale units", "units.txt", "unit", kUnitConversionRecordSize, kUnitFields, nullptr,
     "symbol"},
    {kSizeChartTable, "size chart", "size_chart.txt", "feature", kSizeChartRecordSize, kSizeChartFields, nullptr,
     "name"},
    {kSubstituteTable, "substitutes", "substitutes.txt", "substitute", kSubstituteRecordSize, kSubstituteFields,
     nullptr, nullptr},
    {kPromotionTable, "promotions", "promotions.txt", "promotion", kPromotionRecordSize, kPromotionFields, nullptr,
     "symbol"},
    {kCustomerTable, "customers", "customers.txt", "customer", kCustomerRecordSize, kCustomerFields, nullptr, "symbol"},
    {kIndividualPriceTable, "individual prices", "individual_prices.txt", "price", kIndividualPriceRecordSize,
     kIndividualPriceFields, nullptr, "product_symbol"},
    {kSalesTable, "sales documents", "sales_documents.txt", "document", kSalesRecordSize, kSalesFields, nullptr,
     "document"},
    {kSalesDocTable, "sales document items", "sales_items.txt", "item", kSalesItemRecordSize, kSalesItemFields, nullptr,
     "symbol"},
};

// Kept out of kTables, so a walk over TableLayouts does not meet the card entries.
constexpr TableLayout kCardEntries = {kProductCardTable,    "stock card",     "",      "entry",
                                      kCardEntryRecordSize, kCardEntryFields, nullptr, "document"};

}  // namespace

std::span<const TableLayout> TableLayouts() { return kTables; }

const TableLayout* FindTableLayout(int table) {
  for (const TableLayout& layout : kTables) {
    if (layout.number == table) return &layout;
  }
  // The loop cannot find the card layout; without this line table 51 would come out as null.
  if (table == kProductCardTable) return &kCardEntries;
  return nullptr;
}

const TableLayout& CardEntryLayout() { return kCardEntries; }

// Entry i carries the value i, from 0 to 13.
std::span<const NamedValue> ExtraFieldTypeNames() { return kExtraTypes; }

}  // namespace devhost::store
