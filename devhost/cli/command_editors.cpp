// The host's product and customer editors, driven from the command line:
//
//   devhost new-product [--event E] KEY=VALUE...     (event 23)
//   devhost edit-product [--event E] WAREHOUSE NUMBER
//   devhost new-customer [--event E] KEY=VALUE...    (event 231)
//   devhost edit-customer [--event E] NUMBER
//
// The editor's list holds the row being edited, after up to three stored
// rows of the same table (of the same warehouse for products). The row is
// also the table's current record, and its number and warehouse are in the
// host's record-number cells. The editor's event is raised on the table's
// hook with the list as the host lays it out; afterwards the editor saves
// the row into the store as its own processing does: a new row always, an
// edited row when the hook changed it (the index code the plug-in wrote).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "devhost/cli/attach_session.h"
#include "devhost/cli/command.h"
#include "devhost/core/codepage.h"
#include "devhost/core/scans.h"
#include "devhost/core/store/store.h"
#include "devhost/core/table_events.h"
#include "devhost/core/tables.h"

namespace devhost {
namespace {

constexpr int kProductTable = 49;
constexpr int kCustomerTable = 35;
constexpr i32 kNewProductEvent = 23;
constexpr i32 kCustomerEvent = 231;
constexpr int kDefaultWarehouse = 1;
constexpr std::size_t kContextRows = 3;

// Offsets of the fields the editors name.
constexpr std::size_t kProductNumberOffset = 1022;
constexpr std::size_t kProductIndexOffset = 140;
constexpr std::size_t kProductIndexWidth = 17;
constexpr std::size_t kCustomerNumberOffset = 1532;

struct Editor {
  int table;
  const char* noun;  // "product", "customer"
  i32 event;
  bool products;  // records kept per warehouse
};

constexpr Editor kProductEditor{kProductTable, "product", kNewProductEvent, true};
constexpr Editor kCustomerEditor{kCustomerTable, "customer", kCustomerEvent, false};

// The row's record number: a product's 16-bit number, a customer's 32-bit
// one.
std::int32_t RowNumber(const Editor& editor, const unsigned char* row) {
  if (editor.products) {
    std::uint16_t number;
    std::memcpy(&number, row + kProductNumberOffset, sizeof number);
    return number;
  }
  std::int32_t number;
  std::memcpy(&number, row + kCustomerNumberOffset, sizeof number);
  return number;
}

std::int32_t RecordNumber(const Editor& editor, const store::StoredRecord& record) {
  if (editor.products) return record.Get<std::uint16_t>(kProductNumberOffset);
  return record.Get<std::int32_t>(kCustomerNumberOffset);
}

// The editor's options before its arguments: --event E.
bool TakeEvent(std::vector<std::string>& arguments, i32* event) {
  if (arguments.size() >= 2 && arguments[0] == "--event") {
    char* rest = nullptr;
    long value = std::strtol(arguments[1].c_str(), &rest, 10);
    if (arguments[1].empty() || *rest != '\0') {
      std::fprintf(stderr, "devhost: --event needs a number, not \"%s\"\n", arguments[1].c_str());
      return false;
    }
    *event = static_cast<i32>(value);
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  return true;
}

// The record of KEY=VALUE pairs, packed as the store packs a record of its
// file (docs/store.md). A product without a warehouse is of warehouse 1, a
// record without a number gets the next free one.
bool PackNewRecord(const Editor& editor, const store::Store& store, const std::vector<std::string>& pairs,
                   store::StoredRecord* record, std::string* error) {
  const store::Table* table = store.table(editor.table);
  std::string text = std::string("[") + table->layout->section + "]\n";
  bool has_number = false;
  int warehouse = editor.products ? kDefaultWarehouse : 0;
  bool has_warehouse = false;
  for (const std::string& pair : pairs) {
    std::size_t equals = pair.find('=');
    if (equals == std::string::npos || pair.find_first_of("\r\n") != std::string::npos) {
      *error = "\"" + pair + "\" is not KEY=VALUE on one line";
      return false;
    }
    std::string key = pair.substr(0, equals);
    key.erase(key.find_last_not_of(" \t") + 1);
    key.erase(0, key.find_first_not_of(" \t"));
    has_number = has_number || key == "number";
    if (editor.products && key == "warehouse") {
      has_warehouse = true;
      warehouse = std::atoi(pair.substr(equals + 1).c_str());
    }
    text += key + " = " + pair.substr(equals + 1) + "\n";
  }
  if (editor.products && !has_warehouse) text += "warehouse = " + std::to_string(warehouse) + "\n";
  if (!has_number) {
    int highest = 0;
    for (const store::StoredRecord& stored : table->records) {
      if (!editor.products || stored.sub_number == warehouse)
        highest = std::max(highest, int{RecordNumber(editor, stored)});
    }
    text += "number = " + std::to_string(highest + 1) + "\n";
  }
  std::unique_ptr<store::Store> parsed =
      store::Store::FromTexts({{table->layout->file, text}}, store.directory(), error);
  if (!parsed) return false;
  *record = parsed->table(editor.table)->records.at(0);
  record->line = 0;
  for (const store::StoredRecord& stored : table->records) {
    if (stored.sub_number == record->sub_number && RecordNumber(editor, stored) == RecordNumber(editor, *record)) {
      *error = std::string("the store has a ") + editor.noun + " numbered " +
               std::to_string(RecordNumber(editor, *record)) + " already";
      return false;
    }
  }
  return true;
}

// Up to kContextRows stored rows before `position` (the table's end for a new
// row) that share the record's sub-number.
std::vector<std::size_t> ContextRows(const store::Table& table, std::size_t position, std::int16_t sub_number) {
  std::vector<std::size_t> context;
  for (std::size_t i = position; i > 0 && context.size() < kContextRows; --i) {
    if (table.records[i - 1].sub_number == sub_number) context.insert(context.begin(), i - 1);
  }
  return context;
}

void PrintSaved(const Editor& editor, const unsigned char* row, std::int16_t sub_number, bool changed) {
  const std::int32_t number = RowNumber(editor, row);
  if (editor.products) {
    std::string index(reinterpret_cast<const char*>(row + kProductIndexOffset),
                      strnlen(reinterpret_cast<const char*>(row + kProductIndexOffset), kProductIndexWidth));
    std::printf("product %d of warehouse %d %s; index_code = %s\n", number, sub_number, changed ? "saved" : "unchanged",
                HostToUtf8(index).c_str());
  } else {
    std::printf("customer %d %s\n", number, changed ? "saved" : "unchanged");
  }
}

// Opens the editor on `row` (a row of `rows`, at `current`), raises the
// event and saves what changed.
int RaiseAndSave(const Editor& editor, StoreRows& rows, std::size_t current, std::int16_t sub_number, i32 event) {
  unsigned char* row = rows.pointers().at(current);
  if (unsigned char* buffer = RecordBuffer(editor.table)) {
    std::memcpy(buffer, row, store::ActiveStore()->table(editor.table)->layout->record_size);
  }
  SetRecordCells(RowNumber(editor, row), sub_number);

  TableHookCall call(editor.table, event, 0);
  call.SetListRows(rows.pointers(), current);
  i32 result = call.Raise();
  std::printf("the %s editor's event %d: hook result %d\n", editor.noun, event, result);
  bool changed = rows.Changed();
  std::string error;
  if (!rows.Save(&error)) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return 1;
  }
  PrintSaved(editor, row, sub_number, changed);
  return 0;
}

int RunNew(const Editor& editor, CommandContext& context) {
  std::vector<std::string> arguments = context.arguments;
  i32 event = editor.event;
  if (!TakeEvent(arguments, &event)) return 2;
  return RunAttached(context, [&] {
    std::shared_ptr<store::Store> store = store::ActiveStore();
    store::StoredRecord record;
    std::string error;
    if (!PackNewRecord(editor, *store, arguments, &record, &error)) {
      std::fprintf(stderr, "devhost: new %s: %s\n", editor.noun, error.c_str());
      return 1;
    }
    const store::Table& table = *store->table(editor.table);
    StoreRows rows(store, editor.table);
    for (std::size_t position : ContextRows(table, table.records.size(), record.sub_number)) rows.Take(position);
    std::vector<unsigned char> bytes(record.size());
    record.CopyTo(bytes.data());
    rows.Add(bytes.data(), record.sub_number);
    return RaiseAndSave(editor, rows, rows.size() - 1, record.sub_number, event);
  });
}

int RunEdit(const Editor& editor, CommandContext& context) {
  std::vector<std::string> arguments = context.arguments;
  i32 event = editor.event;
  if (!TakeEvent(arguments, &event)) return 2;
  const std::size_t wanted = editor.products ? 2 : 1;
  if (arguments.size() != wanted) {
    std::fprintf(stderr, "devhost: edit-%s takes %s\n", editor.noun, editor.products ? "WAREHOUSE NUMBER" : "NUMBER");
    return 2;
  }
  const int warehouse = editor.products ? std::atoi(arguments[0].c_str()) : 0;
  const int number = std::atoi(arguments.back().c_str());
  return RunAttached(context, [&] {
    std::shared_ptr<store::Store> store = store::ActiveStore();
    const store::Table& table = *store->table(editor.table);
    std::size_t position = table.records.size();
    for (std::size_t i = 0; i < table.records.size(); ++i) {
      const store::StoredRecord& stored = table.records[i];
      if (stored.sub_number == warehouse && RecordNumber(editor, stored) == number) position = i;
    }
    if (position == table.records.size()) {
      std::fprintf(stderr, "devhost: the store has no %s numbered %d%s\n", editor.noun, number,
                   editor.products ? (" in warehouse " + std::to_string(warehouse)).c_str() : "");
      return 1;
    }
    StoreRows rows(store, editor.table);
    for (std::size_t context_row : ContextRows(table, position, table.records[position].sub_number)) {
      rows.Take(context_row);
    }
    rows.Take(position);
    return RaiseAndSave(editor, rows, rows.size() - 1, table.records[position].sub_number, event);
  });
}

}  // namespace

int RunNewProduct(CommandContext& context) { return RunNew(kProductEditor, context); }
int RunEditProduct(CommandContext& context) { return RunEdit(kProductEditor, context); }
int RunNewCustomer(CommandContext& context) { return RunNew(kCustomerEditor, context); }
int RunEditCustomer(CommandContext& context) { return RunEdit(kCustomerEditor, context); }

}  // namespace devhost
