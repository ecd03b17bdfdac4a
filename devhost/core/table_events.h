// Raising a table hook as the host's own processing does: the editor of a
// sales document, the list of documents, the product and customer editors.
//
// The host calls a table's hook with eleven arguments (HookArgument: 32 bits
// on the 32-bit build, a pointer's width on Linux) and takes a 32-bit result:
//
//   1   the event code
//   2   the document kind (0 where there is none)
//   3   pointer to the 32-bit number of items (SetItems), else 0
//   4   pointer to an array of record pointers: a document's items
//       (SetItems) or the rows of the host's list (SetListRows), else 0
//   5   the table's descriptor
//   6   pointer to the list position (ListPosition) with SetListRows, else 0
//   7-11  0
//
// The current row of a list is element (current_row - first_row +
// first_slot) of the array at argument 4. The host's array starts with the
// row above the window it shows (slot 0; null at the top of the list), so
// the list's rows stand at slots 1 and up: first_row = 1, first_slot = 1,
// current_row = the row's position in the list + 1.
//
// The hook the call reaches first is the one in the table's descriptor now;
// what reaches the host's own hook of the table is kept (HostHookCalls) and
// written to the transcript as a "table-hook" line, so that a plug-in hook
// that passed the call on can be seen to have done so.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "devhost/core/host_objects.h"
#include "devhost/core/store/store.h"

namespace devhost {

// The block argument 6 points to.
struct ListPosition {
  unsigned char reserved0[80];
  i32 first_row;    // 80: list position of the row at slot first_slot
  i32 first_slot;   // 84
  i32 current_row;  // 88: list position of the current row
  unsigned char reserved1[4];
};
static_assert(offsetof(ListPosition, first_row) == 80);
static_assert(offsetof(ListPosition, first_slot) == 84);
static_assert(offsetof(ListPosition, current_row) == 88);
static_assert(sizeof(ListPosition) == 96);

// Pointer arguments travel in HookArgument, and record pointers are what the
// array at argument 4 holds: both exactly 32 bits on the host's platform.
static_assert(sizeof(HookArgument) == sizeof(void*));
static_assert(sizeof(unsigned char*) == sizeof(void*));
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(HookArgument) == 4, "the host passes 32-bit arguments");
#endif

// One call of a table hook. The object owns the item count, the pointer
// array and the position block; the records the pointers name belong to the
// caller and must outlive Raise().
class TableHookCall {
 public:
  TableHookCall(int table, i32 event, i32 kind);
  TableHookCall(const TableHookCall&) = delete;
  TableHookCall& operator=(const TableHookCall&) = delete;

  // Arguments 3 and 4: a document's items.
  void SetItems(const std::vector<unsigned char*>& items);
  // Arguments 4 and 6: the rows of the host's list and the current one
  // (an index into `rows`).
  void SetListRows(const std::vector<unsigned char*>& rows, std::size_t current);

  const std::array<HookArgument, 11>& arguments() const { return arguments_; }

  // Calls the hook the table's descriptor holds now and returns its result
  // (0 without the table or a hook).
  i32 Raise() const;

 private:
  int table_;
  i32 item_count_ = 0;
  std::vector<unsigned char*> pointers_;
  ListPosition position_{};
  std::array<HookArgument, 11> arguments_{};
};

// Records of one store table copied into buffers of the host's, as the
// host's list or editor holds them while it calls a hook; afterwards Save()
// writes back what its own processing saves: every row whose bytes the hook
// changed, and every row added with Add().
class StoreRows {
 public:
  StoreRows(std::shared_ptr<store::Store> store, int table);

  // Copies the record at `position` of the table; returns its row.
  unsigned char* Take(std::size_t position);
  // A new row, zero-filled (or a copy of `bytes`), saved as a new record.
  unsigned char* Add(const unsigned char* bytes = nullptr, std::int16_t sub_number = 0);

  std::vector<unsigned char*> pointers() const;
  std::size_t size() const { return rows_.size(); }

  // True when any row differs from the record it was taken from.
  bool Changed() const;
  // Saves the changed and the added rows, writing the table once; false
  // with the reason.
  bool Save(std::string* error);

 private:
  struct Row {
    std::size_t position;  // in the table; npos for an added row
    std::int16_t sub_number;
    std::vector<unsigned char> bytes;
  };
  bool RowChanged(const Row& row) const;

  std::shared_ptr<store::Store> store_;
  int table_;
  std::vector<std::unique_ptr<Row>> rows_;
};

}  // namespace devhost
