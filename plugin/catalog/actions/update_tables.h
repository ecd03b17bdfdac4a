// What the update action does for each installation profile: the warehouses
// of "upd.xml", the promotional prices, and how the document is sent. Each
// rule is a table in update_tables.cpp, written the way an installer reads
// the profile lists; they are the update's own, not the export's.
#pragma once

#include <span>

#include "catalog/actions/warehouse_runs.h"

namespace shoplink::catalog {

struct UpdatePlan {
  ProductSource source;
  std::span<const WarehouseRun> runs;  // in document order
  // The sale units (WriteUnitRecords) after the warehouses.
  bool unit_records;
};

// The product section of "upd.xml" for `server_set` (installation profile
// 55 writes a different one for each of its two shops).
UpdatePlan UpdatePlanFor(int profile, int server_set);

// Installations without the update: a message, and nothing is written.
bool UpdateInactive(int profile);
// A second document, with its own content, for server set 2.
bool WritesSecondUpdate(int profile);
// The current promotional prices follow the products.
bool UpdateHasPromotions(int profile);
// The same document sent to server set 2 as well, right after the first send.
bool SendsUpdateToSecondSetToo(int profile);
// The document stays in the working directory; nothing is sent or shown.
bool KeepsUpdateLocal(int profile);
// Server set `server_set` only runs its update script: the upload is left out.
bool SkipsUpdateUpload(int profile, int server_set);
// The document goes with the transfer tool ("curl") to server set 1's account.
bool UploadsUpdateWithTransferTool(int profile);
// A failed upload of the document is ignored and the send goes on.
bool IgnoresFailedUpdateUpload(int profile);

}  // namespace shoplink::catalog
