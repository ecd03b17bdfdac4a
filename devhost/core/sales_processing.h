// The host's processing of sales documents, as the shop owner drives it:
// issuing a document, checking its items, finishing it, and cancelling or
// accepting an order in the list of documents. Each calls the table hook of
// the item table (45) or of the document table (44) with the host's
// arguments (table_events.h) and afterwards saves what the host's own
// processing saves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devhost/core/host_objects.h"

namespace devhost {

struct SalesAction {
  const char* name;
  int table;  // 45: the document editor; 44: the list of documents
  i32 event;
  i32 kind;
  const char* summary;
};

// issue, check, ready, remarks, cancel, accept.
std::span<const SalesAction> SalesActions();
const SalesAction* FindSalesAction(const std::string& name);

// A field of a document or item that the processing saved changed.
struct SavedChange {
  int table;
  i32 document;  // the document's number
  std::string field;
  std::string before;  // UTF-8, as the store files write it
  std::string after;
};

struct SalesEventOutcome {
  i32 hook_result = 0;
  std::vector<SavedChange> changes;
};

// Raises `event` with `kind` on `table` (44 or 45) for the store's document
// `number`:
// - table 45, the document editor: the document's header is copied into
//   table 44's record buffer, its first item's product into table 49's; the
//   hook gets the items (arguments 3 and 4). Afterwards the header is taken
//   back from table 44's buffer and saved with the items.
// - table 44, the list of documents: the hook gets every document as a row
//   of the list, in number order, the document as the current row
//   (arguments 4 and 6), which is also put into table 44's record buffer.
//   Afterwards the rows are saved.
// Only records that changed are written. False with the reason when there
// is no such document or the store cannot be saved.
bool RunSalesEvent(int table, i32 event, i32 kind, i32 number, SalesEventOutcome* outcome, std::string* error);

}  // namespace devhost
