/*
 * Raises a table hook for one sales document the way the document editor or the list of documents
 * would, saves what the hook changed and reports the differing fields. RunSalesEvent lends the
 * hook copies of the rows through StoreRows and the header through the table's record buffer.
 * Snapshots must be taken before the hook runs and compared after the save, since the report is
 * the difference between the store's two states.
 */
#include "devhost/core/sales_processing.h"

#include <algorithm>
#include <cstring>

#include "devhost/core/operations.h"
#include "devhost/core/store/packing.h"
#include "devhost/core/store/store.h"
#include "devhost/core/table_events.h"
#include "devhost/core/tables.h"

namespace devhost {
namespace {

namespace offsets = store::offsets;

constexpr SalesAction kActions[] = {
    {"issue", store::kSalesDocTable, 2001, 802, "issue the document: its items go through the item table's hook"},
    {"check", store::kSalesDocTable, 2002, 802, "check the document's items against the products"},
    {"ready", store::kSalesDocTable, 16, 802, "finish the document (the editor asks whether the order is ready)"},
    {"remarks", store::kSalesDocTable, 16640, 812, "save the document's remarks"},
    {"cancel", store::kSalesTable, 231, 801, "cancel the order in the list of documents (the list asks first)"},
    {"accept", store::kSalesTable, 17408, 801, "accept the order in the list of documents"},
};

// The fields of `layout` whose values differ between the two records.
void Compare(const store::TableLayout& layout, i32 document, const store::StoredRecord& was,
             const store::StoredRecord& is, std::vector<SavedChange>* changes) {
  // Values are compared as unpacked text, so bytes that differ outside the layout's fields, or
  // that unpack to the same text, give no entry. A field with several elements gives one entry for
  // each that differs, under the same name.
  std::vector<unsigned char> before(was.size()), after(is.size());
  was.CopyTo(before.data());
  is.CopyTo(after.data());
  for (const store::FieldLayout& field : layout.fields) {
    for (int element = 0; element < field.count; ++element) {
      std::string old_value = store::UnpackField(field, element, before.data());
      std::string new_value = store::UnpackField(field, element, after.data());
      if (old_value != new_value) changes->push_back({layout.number, document, field.name, old_value, new_value});
    }
  }
}

// Records of a table as they were, to tell what the save changed.
std::vector<store::StoredRecord> Snapshot(const store::Store& store, int table) { return store.table(table)->records; }

// Records are paired by position, so the save must keep their order; records past the end of the
// shorter list are not reported.
void Changes(const store::Store& store, int table, const std::vector<store::StoredRecord>& before,
             std::vector<SavedChange>* changes) {
  const store::Table* now = store.table(table);
  for (std::size_t i = 0; i < before.size() && i < now->records.size(); ++i) {
    if (before[i].SameBytes(now->records[i])) continue;
    i32 document =
        now->records[i].Get<i32>(table == store::kSalesTable ? offsets::kSalesNumber : offsets::kItemDocument);
    Compare(*now->layout, document, before[i], now->records[i], changes);
  }
}

// Puts the product into table 49's record buffer, as the editor shows it.
void LoadProduct(const unsigned char* item) {
  // Copied out with memcpy because a field inside a packed record need not be aligned for its
  // type.
  std::uint16_t product;
  i16 warehouse;
  std::memcpy(&product, item + offsets::kItemProductNumber, sizeof product);
  std::memcpy(&warehouse, item + offsets::kItemWarehouse, sizeof warehouse);
  // Without a product number the record buffer keeps what it held.
  if (product == 0) return;
  *torlen_GetRecordNumberRef() = product;
  *torlen_GetRecordSubNumberRef() = warehouse;
  // The call is given neither number, so both references have to be set before it.
  torlen_LoadRecord(-1, 0);
}

}  // namespace

std::span<const SalesAction> SalesActions() { return kActions; }

// The name must match exactly, including case. The pointer leads into the constant table and stays
// valid; an unknown name gives null.
const SalesAction* FindSalesAction(const std::string& name) {
  for (const SalesAction& action : kActions) {
    if (name == action.name) return &action;
  }
  return nullptr;
}

bool RunSalesEvent(int table, i32 event, i32 kind, i32 number, SalesEventOutcome* outcome, std::string* error) {
  std::shared_ptr<store::Store> store = store::ActiveStore();
  const store::Table* documents = store->table(store::kSalesTable);
  const store::Table* items = store->table(store::kSalesDocTable);
  // Holds store positions sorted by document number: numbers 30, 10, 20 give 1, 2, 0. For document
  // 20, *found is then store position 2, while its place in the sorted list is 1. Both are needed
  // below. The stable sort makes the first stored of equal numbers the one found.
  std::vector<std::size_t> order(documents->records.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return documents->records[a].Get<i32>(offsets::kSalesNumber) <
           documents->records[b].Get<i32>(offsets::kSalesNumber);
  });
  auto found = std::find_if(order.begin(), order.end(), [&](std::size_t i) {
    return documents->records[i].Get<i32>(offsets::kSalesNumber) == number;
  });
  if (found == order.end()) {
    *error = "the store has no sales document number " + std::to_string(number);
    return false;
  }
  unsigned char* header_buffer = RecordBuffer(store::kSalesTable);
  if (header_buffer == nullptr || (table != store::kSalesTable && table != store::kSalesDocTable)) {
    *error = "the host has no table " + std::to_string(table == store::kSalesDocTable ? store::kSalesTable : table);
    return false;
  }
  const std::size_t header_size = store::kSalesRecordSize;
  auto documents_before = Snapshot(*store, store::kSalesTable);
  auto items_before = Snapshot(*store, store::kSalesDocTable);

  if (table == store::kSalesDocTable) {
    StoreRows header(store, store::kSalesTable);
    unsigned char* editor = header.Take(*found);
    // The hook gets pointers to the items but sees the header only in this buffer, so it must be
    // filled before the hook is raised.
    std::memcpy(header_buffer, editor, header_size);
    StoreRows document_items(store, store::kSalesDocTable);
    for (std::size_t i = 0; i < items->records.size(); ++i) {
      if (items->records[i].Get<i32>(offsets::kItemDocument) == number) document_items.Take(i);
    }
    std::vector<unsigned char*> pointers = document_items.pointers();
    // Only the first item's product is loaded; a document without items still raises the hook,
    // with an empty list.
    if (!pointers.empty()) LoadProduct(pointers[0]);
    TableHookCall call(table, event, kind);
    call.SetItems(pointers);
    // The answer is only passed on: the rows are saved whatever the hook returns.
    outcome->hook_result = call.Raise();
    // Brings the hook's header changes back into the row that is saved; without this copy they
    // would be lost.
    std::memcpy(editor, header_buffer, header_size);
    // The header goes first, and the items are not saved if it fails. A failed save returns before
    // any change is reported.
    if (!header.Save(error) || !document_items.Save(error)) return false;
  } else {
    StoreRows rows(store, store::kSalesTable);
    // The hook sees every document in number order, not just the chosen one, and changes to any of
    // these rows are saved.
    for (std::size_t i : order) rows.Take(i);
    std::size_t current = static_cast<std::size_t>(found - order.begin());
    std::memcpy(header_buffer, rows.pointers()[current], header_size);
    TableHookCall call(table, event, kind);
    call.SetListRows(rows.pointers(), current);
    outcome->hook_result = call.Raise();
    if (!rows.Save(error)) return false;
  }
  // Both tables are compared whichever one the event belongs to, because a hook on the items can
  // change the header too.
  Changes(*store, store::kSalesTable, documents_before, &outcome->changes);
  Changes(*store, store::kSalesDocTable, items_before, &outcome->changes);
  return true;
}

}  // namespace devhost
