// The records of the host's tables as the store packs them: every field a
// file may name, at its byte offset, with the record's total size checked at
// compile time. The file format around them: docs/store.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace devhost::store {

// How a field's value is held in the record and written in the files.
enum class FieldKind : std::uint8_t {
  kText,        // host text, NUL-terminated; at most width - 1 characters
  kTextFull,    // host text that may fill the whole width without a NUL
  kByte,        // unsigned 8-bit number
  kInt16,       // signed 16-bit number
  kUInt16,      // unsigned 16-bit number
  kInt32,       // signed 32-bit number
  kFixed32,     // signed 32-bit number: the natural value times `scale`
  kFixed64,     // 64-bit float: the natural value times `scale`
  kDate,        // host date text (see host_date.h)
  kFlags32,     // 32-bit bit set: bit names or numbers
  kEnum16,      // signed 16-bit number with names
  kCode5,       // five signed 16-bit code parts, written "5.3.0.0.0"
  kExtraValue,  // an additional field's value, stored as its data type says
};

// A name for a bit (kFlags32) or for a value (kEnum16).
struct NamedValue {
  const char* name;
  std::uint32_t value;
};

struct FieldLayout {
  const char* name;      // the key in the store files
  std::uint16_t offset;  // of the first element
  std::uint16_t width;   // bytes of one element
  FieldKind kind;
  std::uint32_t scale;       // kFixed32, kFixed64
  std::uint8_t count;        // elements; more than 1: keys "name.N"
  std::uint8_t first_index;  // N of the first element
  std::uint16_t stride;      // bytes from one element to the next
  std::span<const NamedValue> names;
};

struct TableLayout {
  int number;           // the host's table number
  const char* name;     // in messages: "products"
  const char* file;     // in the store folder: "products.txt"
  const char* section;  // the record header in the file: "[product]"
  std::uint16_t record_size;
  std::span<const FieldLayout> fields;
  // The key of the record's sub-number in the files (the warehouse of a
  // product), kept beside the record, not in it; null when none.
  const char* sub_number_key;
  // The fields that name a record in messages, tried in this order.
  const char* label_field;
};

// Table numbers of the host.
inline constexpr int kCustomerTable = 35;
inline constexpr int kSalesTable = 44;
inline constexpr int kSalesDocTable = 45;
inline constexpr int kProductTable = 49;
inline constexpr int kProductCardTable = 51;
inline constexpr int kCategoryTable = 96;
inline constexpr int kUnitConversionTable = 117;
inline constexpr int kExtraFieldTable = 227;
inline constexpr int kIndividualPriceTable = 243;
inline constexpr int kPromotionTable = 247;
inline constexpr int kSizeChartTable = 261;
inline constexpr int kSubstituteTable = 275;

// Owner table numbers of additional fields (also their index numbers).
inline constexpr int kProductFieldOwner = 433;
inline constexpr int kCustomerFieldOwner = 431;

// Record sizes.
inline constexpr std::uint16_t kCustomerRecordSize = 1536;
inline constexpr std::uint16_t kSalesRecordSize = 1469;
inline constexpr std::uint16_t kSalesItemRecordSize = 515;
inline constexpr std::uint16_t kProductRecordSize = 1024;
inline constexpr std::uint16_t kCardEntryRecordSize = 435;
inline constexpr std::uint16_t kCategoryRecordSize = 235;
inline constexpr std::uint16_t kUnitConversionRecordSize = 144;
inline constexpr std::uint16_t kExtraFieldRecordSize = 2048;
inline constexpr std::uint16_t kIndividualPriceRecordSize = 1019;
inline constexpr std::uint16_t kPromotionRecordSize = 723;
inline constexpr std::uint16_t kSizeChartRecordSize = 2021;
inline constexpr std::uint16_t kSubstituteRecordSize = 108;

// Offsets the development host itself reads (indexes, look-ups).
namespace offsets {
inline constexpr std::size_t kProductSymbol = 123;
inline constexpr std::size_t kProductNumber = 1022;
inline constexpr std::size_t kCategoryName = 0;
inline constexpr std::size_t kCategoryCode = 121;
inline constexpr std::size_t kCategoryId = 131;
inline constexpr std::size_t kExtraOwnerNumber = 0;
inline constexpr std::size_t kExtraOwnerSub = 4;
inline constexpr std::size_t kExtraDataType = 6;
inline constexpr std::size_t kExtraName = 8;
inline constexpr std::size_t kExtraOwnerTable = 49;
inline constexpr std::size_t kExtraValue = 103;
inline constexpr std::size_t kCustomerKind = 0;
inline constexpr std::size_t kCustomerSymbol = 2;
inline constexpr std::size_t kCustomerNumber = 1532;
inline constexpr std::size_t kSizeFeatureId = 19;
inline constexpr std::size_t kPromotionFirstDay = 204;
inline constexpr std::size_t kPromotionProductNumber = 719;
inline constexpr std::size_t kPromotionWarehouse = 721;
inline constexpr std::size_t kIndividualProductNumber = 1011;
inline constexpr std::size_t kIndividualWarehouse = 1013;
inline constexpr std::size_t kIndividualCustomer = 1015;
inline constexpr std::size_t kUnitProductWarehouse = 140;
inline constexpr std::size_t kUnitProductNumber = 142;
// Sales document headers (table 44) and their items (table 45).
inline constexpr std::size_t kSalesOrderId = 2;
inline constexpr std::size_t kSalesOrderIdAlt = 19;
inline constexpr std::size_t kSalesDocumentName = 36;
inline constexpr std::size_t kSalesStatusPending = 230;
inline constexpr std::size_t kSalesRecipient = 405;
inline constexpr std::size_t kSalesRemarks = 436;
inline constexpr std::size_t kSalesCustomerNumber = 1453;
inline constexpr std::size_t kSalesNumber = 1457;
inline constexpr std::size_t kItemSymbol = 123;
inline constexpr std::size_t kItemQuantity = 175;
inline constexpr std::size_t kItemGrossPrice = 179;
inline constexpr std::size_t kItemDocument = 471;
inline constexpr std::size_t kItemWarehouse = 509;
inline constexpr std::size_t kItemProductNumber = 511;
}  // namespace offsets

// Customer kinds (a bit set at offset 0 of a customer record): which of the
// two customer indexes list the customer.
inline constexpr std::int16_t kCustomerBuyer = 1;     // index 198
inline constexpr std::int16_t kCustomerSupplier = 2;  // index 6

// Every table the store keeps records of, the stock card entries included.
std::span<const TableLayout> TableLayouts();

// The layout of a table, or null when the store does not keep it.
const TableLayout* FindTableLayout(int table);

// The layout of a stock card entry (table 51), the records of card files.
const TableLayout& CardEntryLayout();

// Names of the additional-field data types 0 to 13.
std::span<const NamedValue> ExtraFieldTypeNames();

}  // namespace devhost::store
