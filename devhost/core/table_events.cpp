/*
 * Builds the eleven-argument call of a table hook and holds the record copies such a call works
 * on. StoreRows copies records out of the store, and its pointers() can feed SetItems or
 * SetListRows before Raise. Hooks then write to those copies, so the store's table stays as it was
 * until Save compares each row and puts back the differing ones.
 */
#include "devhost/core/table_events.h"

#include <algorithm>
#include <utility>

#include "devhost/core/tables.h"

namespace devhost {
namespace {

template <typename T>
HookArgument AsArgument(T* pointer) {
  return reinterpret_cast<HookArgument>(pointer);
}

}  // namespace

TableHookCall::TableHookCall(int table, i32 event, i32 kind) : table_(table) {
  arguments_[0] = event;
  arguments_[1] = kind;
  arguments_[4] = AsArgument(FindTable(table));
}

void TableHookCall::SetItems(const std::vector<unsigned char*>& items) {
  pointers_ = items;
  item_count_ = static_cast<i32>(items.size());
  arguments_[2] = AsArgument(&item_count_);
  arguments_[3] = AsArgument(pointers_.data());
}

void TableHookCall::SetListRows(const std::vector<unsigned char*>& rows, std::size_t current) {
  pointers_.assign(1, nullptr);  // the row above the window: none at the top
  pointers_.insert(pointers_.end(), rows.begin(), rows.end());
  // With current = 2, current_row is 3 and the slot is 3 - 1 + 1 = 3, which is rows[2] behind the
  // null at slot 0.
  position_.first_row = 1;
  position_.first_slot = 1;
  position_.current_row = static_cast<i32>(current) + 1;
  arguments_[3] = AsArgument(pointers_.data());
  arguments_[5] = AsArgument(&position_);
}

i32 TableHookCall::Raise() const { return CallTableHook(table_, arguments_); }

StoreRows::StoreRows(std::shared_ptr<store::Store> store, int table) : store_(std::move(store)), table_(table) {}

unsigned char* StoreRows::Take(std::size_t position) {
  const store::StoredRecord& record = store_->table(table_)->records.at(position);
  // A row's buffer is never resized and stays put when rows_ grows, so pointers handed out earlier
  // remain valid.
  rows_.push_back(std::make_unique<Row>(Row{position, record.sub_number, std::vector<unsigned char>(record.size())}));
  record.CopyTo(rows_.back()->bytes.data());
  return rows_.back()->bytes.data();
}

unsigned char* StoreRows::Add(const unsigned char* bytes, std::int16_t sub_number) {
  std::size_t size = store_->table(table_)->layout->record_size;
  auto row = std::make_unique<Row>(Row{std::string::npos, sub_number, std::vector<unsigned char>(size, 0)});
  if (bytes != nullptr) std::copy(bytes, bytes + size, row->bytes.begin());
  rows_.push_back(std::move(row));
  return rows_.back()->bytes.data();
}

std::vector<unsigned char*> StoreRows::pointers() const {
  std::vector<unsigned char*> pointers;
  for (const auto& row : rows_) pointers.push_back(row->bytes.data());
  return pointers;
}

bool StoreRows::RowChanged(const Row& row) const {
  // An added row counts as changed even when it is still all zeros.
  if (row.position == std::string::npos) return true;
  return !store_->table(table_)->records[row.position].SameBytes(
      store::StoredRecord(row.bytes.data(), row.bytes.size()));
}

bool StoreRows::Changed() const {
  for (const auto& row : rows_) {
    if (RowChanged(*row)) return true;
  }
  return false;
}

// The changed rows go into the table, which is then written once.
bool StoreRows::Save(std::string* error) {
  bool changed = false;
  for (auto& row : rows_) {
    if (!RowChanged(*row)) continue;
    // The count is read again for each added row: with 10 records, two new rows go to 10 and 11.
    // The stored position makes a later Save compare the row instead of appending it twice.
    if (row->position == std::string::npos) row->position = store_->table(table_)->records.size();
    if (!store_->PutRecord(table_, row->position, row->bytes.data(), row->sub_number, error)) return false;
    changed = true;
  }
  // Without a change the file is not rewritten, which keeps its comments.
  return !changed || store_->SaveTable(table_, error);
}

}  // namespace devhost
