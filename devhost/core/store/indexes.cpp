/*
 * Answers a scan's request, an index number and a key, with the positions of the matching records
 * in the index's order. SelectRecords finds the table through kIndexes, then each case sets a
 * filter and an ordering that one shared tail applies; index 4 leaves early through
 * SelectProducts. Keys cross the caller's raw buffers through WriteIndexKey and ReadIndexKey,
 * which have to agree on the byte layout. Positions refer to the store's own records, so they hold
 * only while that table stays unchanged.
 */
#include "devhost/core/store/indexes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace devhost::store {
namespace {

// First byte of a written key; ReadIndexKey refuses a buffer that does not start with it.
constexpr unsigned char kKeyMark = 'K';

// Host text compared byte by byte, as unsigned bytes.
int CompareText(std::string_view a, std::string_view b) {
  std::size_t length = std::min(a.size(), b.size());
  int result = std::memcmp(a.data(), b.data(), length);
  if (result != 0) return result;
  // With an equal common part the shorter text sorts first: "AB" before "ABC".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

using Less = std::function<bool(const StoredRecord&, const StoredRecord&)>;
using Filter = std::function<bool(const StoredRecord&)>;

struct IndexDefinition {
  int index;
  int table;
};

// Two indexes may share a table and differ only by their filter, as 198 and 6 do. A new index
// needs a row here and a case in SelectRecords; without either one the selection fails.
constexpr IndexDefinition kIndexes[] = {
    {4, kProductTable},            // products of a warehouse
    {19, kCategoryTable},          // categories
    {154, kUnitConversionTable},   // sale units
    {845, kSizeChartTable},        // size features
    {869, kSubstituteTable},       // substitutes
    {829, kPromotionTable},        // promotional prices
    {198, kCustomerTable},         // buyers
    {6, kCustomerTable},           // suppliers
    {821, kIndividualPriceTable},  // individual prices
    {801, kSalesTable},            // sales documents, for the pending statuses
    {kProductFieldOwner, kExtraFieldTable},
    {kCustomerFieldOwner, kExtraFieldTable},
};

// Index 4: the products of one warehouse, or of all, by warehouse and
// number. Read from the store's lists of the products' orders and of each
// warehouse's products, not from the records: a scan then touches only the
// records it yields.
void SelectProducts(const Store& store, const std::int32_t* warehouse, std::vector<std::size_t>* positions) {
  if (warehouse) {
    const auto [first, end] = store.WarehouseProducts(static_cast<std::int16_t>(*warehouse));
    positions->assign(first, end);
    return;
  }
  const std::vector<std::uint32_t>& orders = store.ProductOrders();
  bool sorted = true;
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < orders.size(); ++i) {
    // orders[i] is the sort key of the product at position i. With orders 5, 3, 9 the flag drops
    // at 3, and the sort below gives positions 1, 0, 2.
    sorted = sorted && orders[i] >= last;
    last = orders[i];
    positions->push_back(i);
  }
  // Stores are mostly written in their indexes' order already.
  if (sorted) return;
  std::stable_sort(positions->begin(), positions->end(),
                   [&orders](std::size_t a, std::size_t b) { return orders[a] < orders[b]; });
}

}  // namespace

void WriteIndexKey(const IndexKey& key, void* buffer) {
  // Mark, kind, file and a zero byte, then the value from byte 4 in the machine's byte order. The
  // buffer must have room for kIndexKeySize bytes but needs no alignment, since the key is copied
  // bytewise.
  unsigned char bytes[kIndexKeySize] = {kKeyMark, static_cast<unsigned char>(key.kind),
                                        static_cast<unsigned char>(key.file), 0};
  std::memcpy(bytes + 4, &key.value, sizeof key.value);
  std::memcpy(buffer, bytes, sizeof bytes);
}

bool ReadIndexKey(const void* buffer, IndexKey* key) {
  unsigned char bytes[kIndexKeySize];
  std::memcpy(bytes, buffer, sizeof bytes);
  // Checked before the casts, so a kind of 3 or a file of 4 never becomes an enum value; on false
  // `key` is left as it was.
  if (bytes[0] != kKeyMark || bytes[1] > 2 || bytes[2] > 3) return false;
  key->kind = static_cast<KeyKind>(bytes[1]);
  key->file = static_cast<DataFile>(bytes[2]);
  std::memcpy(&key->value, bytes + 4, sizeof key->value);
  return true;
}

DataFile DataFileOf(const char* extension) {
  if (!extension) return DataFile::kOther;
  // Only the extension is folded to upper case, and only a to z, so `known` must be given in
  // capitals. Both texts must end together: ".mgr" matches ".MGR", while ".MG" and ".MGRX" do not.
  auto same = [extension](const char* known) {
    for (std::size_t i = 0;; ++i) {
      char a = extension[i], b = known[i];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
      if (a != b) return false;
      if (a == '\0') return true;
    }
  };
  if (same(".MGR")) return DataFile::kWarehouse;
  if (same(".UNR")) return DataFile::kUnits;
  if (same(".KAR")) return DataFile::kCard;
  return DataFile::kOther;
}

int IndexTable(int index) {
  for (const IndexDefinition& definition : kIndexes) {
    if (definition.index == index) return definition.table;
  }
  // 0 stands for an unknown index; SelectRecords then looks up no table.
  return 0;
}

// False means the index, the key or the table cannot serve the scan, and `positions` is then
// empty; true with no positions means that nothing matched. Only index 4 looks at the key.
bool SelectRecords(const Store& store, int index, const IndexKey& key, std::vector<std::size_t>* positions) {
  positions->clear();
  int table_number = IndexTable(index);
  const Table* table = table_number ? store.table(table_number) : nullptr;
  if (!table) return false;

  // No filter: every record.
  Filter filter;
  // Each case that reaches the loop below must set this: calling an empty std::function throws.
  Less less;
  switch (index) {
    case 4: {
      if (key.kind == KeyKind::kDataFile && key.file != DataFile::kWarehouse) return false;
      // A key of kind kNone asks for the products of all warehouses; past this branch key.value is
      // the warehouse number.
      if (key.kind == KeyKind::kNone) {
        if (!table->present) return false;
        SelectProducts(store, nullptr, positions);
        return true;
      }
      // An unknown warehouse fails the selection instead of giving an empty one.
      if (!store.HasWarehouse(key.value)) return false;
      SelectProducts(store, &key.value, positions);
      return true;
    }
    case 19:
      less = [](const StoredRecord& a, const StoredRecord& b) {
        // The records are copied out because CompareCategoryRecords works on raw record bytes.
        unsigned char bytes_a[kCategoryRecordSize], bytes_b[kCategoryRecordSize];
        a.CopyTo(bytes_a);
        b.CopyTo(bytes_b);
        return CompareCategoryRecords(bytes_a, bytes_b) < 0;
      };
      break;
    case 154:
      less = [](const StoredRecord& a, const StoredRecord& b) {
        // The product number is read unsigned: as a signed value 40000 would become -25536 and
        // sort before 1.
        return std::make_tuple(a.Get<std::int16_t>(offsets::kUnitProductWarehouse),
                               a.Get<std::uint16_t>(offsets::kUnitProductNumber)) <
               std::make_tuple(b.Get<std::int16_t>(offsets::kUnitProductWarehouse),
                               b.Get<std::uint16_t>(offsets::kUnitProductNumber));
      };
      break;
    case 845:
      less = [](const StoredRecord& a, const StoredRecord& b) {
        return a.Get<std::uint8_t>(offsets::kSizeFeatureId) < b.Get<std::uint8_t>(offsets::kSizeFeatureId);
      };
      break;
    case 869:
      less = [](const StoredRecord& a, const StoredRecord& b) {
        auto key_of = [](const StoredRecord& r) {
          // Two pairs of a signed and an unsigned 16-bit number, compared in turn: (1, 7, 0, 2)
          // comes before (1, 7, 0, 9).
          return std::make_tuple(r.Get<std::int16_t>(0), r.Get<std::uint16_t>(2), r.Get<std::int16_t>(4),
                                 r.Get<std::uint16_t>(6));
        };
        return key_of(a) < key_of(b);
      };
      break;
    case 829:
      less = [](const StoredRecord& a, const StoredRecord& b) {
        auto key_of = [](const StoredRecord& r) {
          return std::make_tuple(r.Get<std::int16_t>(offsets::kPromotionWarehouse),
                                 r.Get<std::uint16_t>(offsets::kPromotionProductNumber));
        };
        if (key_of(a) != key_of(b)) return key_of(a) < key_of(b);
        // Promotions of one product follow by first day. Dates of the form YYYYMMDD sort by time
        // when compared as text: "20240305" before "20240401".
        return CompareText(a.Text(offsets::kPromotionFirstDay, 9), b.Text(offsets::kPromotionFirstDay, 9)) < 0;
      };
      break;
    case 198:
      filter = [](const StoredRecord& r) {
        // The kind is a set of bits, so a customer with both bits appears in this index and in
        // index 6.
        return (r.Get<std::int16_t>(offsets::kCustomerKind) & kCustomerBuyer) != 0;
      };
      less = [](const StoredRecord& a, const StoredRecord& b) {
        int order = CompareText(a.Text(offsets::kCustomerSymbol, 17), b.Text(offsets::kCustomerSymbol, 17));
        if (order != 0) return order < 0;
        // The number settles the order of customers with the same symbol.
        return a.Get<std::int32_t>(offsets::kCustomerNumber) < b.Get<std::int32_t>(offsets::kCustomerNumber);
      };
      break;
    case 6:
      filter = [](const StoredRecord& r) {
        return (r.Get<std::int16_t>(offsets::kCustomerKind) & kCustomerSupplier) != 0;
      };
      less = [](const StoredRecord& a, const StoredRecord& b) {
        return a.Get<std::int32_t>(offsets::kCustomerNumber) < b.Get<std::int32_t>(offsets::kCustomerNumber);
      };
      break;
    case 821:
      less = [](const StoredRecord& a, const StoredRecord& b) {
        auto key_of = [](const StoredRecord& r) {
          // Customer first, so that all prices of one customer stand together.
          return std::make_tuple(r.Get<std::int32_t>(offsets::kIndividualCustomer),
                                 r.Get<std::int16_t>(offsets::kIndividualWarehouse),
                                 r.Get<std::uint16_t>(offsets::kIndividualProductNumber));
        };
        return key_of(a) < key_of(b);
      };
      break;
    case 801:
      // Every document: the plug-in itself looks at the pending-status flag.
      less = [](const StoredRecord& a, const StoredRecord& b) {
        return a.Get<std::int32_t>(offsets::kSalesNumber) < b.Get<std::int32_t>(offsets::kSalesNumber);
      };
      break;
    case kProductFieldOwner:
    case kCustomerFieldOwner:
      // The index number doubles as the owner table stored in the record, which separates product
      // fields from customer fields in the shared table.
      filter = [index](const StoredRecord& r) { return r.Get<std::int16_t>(offsets::kExtraOwnerTable) == index; };
      less = [](const StoredRecord& a, const StoredRecord& b) {
        return std::make_tuple(a.Get<std::int16_t>(offsets::kExtraOwnerSub),
                               a.Get<std::int32_t>(offsets::kExtraOwnerNumber)) <
               std::make_tuple(b.Get<std::int16_t>(offsets::kExtraOwnerSub),
                               b.Get<std::int32_t>(offsets::kExtraOwnerNumber));
      };
      break;
    default:
      return false;
  }
  if (!table->present) return false;
  for (std::size_t i = 0; i < table->records.size(); ++i) {
    if (!filter || filter(table->records[i])) positions->push_back(i);
  }
  // Stores are mostly written in their indexes' order already.
  auto in_order = [&](std::size_t a, std::size_t b) { return less(table->records[a], table->records[b]); };
  if (!std::is_sorted(positions->begin(), positions->end(), in_order)) {
    // Stable, so records with equal keys, such as several additional fields of one owner, keep
    // their stored order.
    std::stable_sort(positions->begin(), positions->end(), in_order);
  }
  return true;
}

// Only the sign of the result has meaning, because the last step passes on what memcmp returns.
int CompareCategoryRecords(const unsigned char* a, const unsigned char* b) {
  // The five code parts compare as numbers, the first difference deciding: 1, 2, 0, 0, 0 comes
  // before 1, 10, 0, 0, 0. Each is copied out with memcpy because the record bytes may not be
  // aligned.
  for (std::size_t part = 0; part < 5; ++part) {
    std::int16_t x, y;
    std::memcpy(&x, a + offsets::kCategoryCode + 2 * part, sizeof x);
    std::memcpy(&y, b + offsets::kCategoryCode + 2 * part, sizeof y);
    if (x != y) return x < y ? -1 : 1;
  }
  std::int16_t id_a, id_b;
  std::memcpy(&id_a, a + offsets::kCategoryId, sizeof id_a);
  std::memcpy(&id_b, b + offsets::kCategoryId, sizeof id_b);
  if (id_a != id_b) return id_a < id_b ? -1 : 1;
  const char* name_a = reinterpret_cast<const char*>(a + offsets::kCategoryName);
  const char* name_b = reinterpret_cast<const char*>(b + offsets::kCategoryName);
  // The limit of 121 keeps the read inside the name field when it holds no NUL.
  return CompareText(std::string_view(name_a, strnlen(name_a, 121)), std::string_view(name_b, strnlen(name_b, 121)));
}

}  // namespace devhost::store
