// What the export action does for each installation profile: the sections
// of "data.xml", the warehouses of its product section, and how the document
// is sent. Each rule is a table in export_tables.cpp, written the way an
// installer reads the profile lists.
#pragma once

#include <cstdint>
#include <span>

#include "catalog/actions/warehouse_runs.h"
#include "frame/host_types.h"
#include "frame/profile_rules.h"

namespace shoplink::catalog {

// --- the sections of "data.xml" -------------------------------------------------------

// One section besides the products. A section that is written has both tags
// even when its writer writes nothing; one that is not written leaves no
// trace.
struct DocumentSection {
  const char* opening;  // "<GrupyTowarowe>\n"
  const char* closing;
  const char* status;  // the status box's text (title "Uwaga")
  bool always;
  ProfileList profiles;  // the profiles that have it, unless `always`
  bool pause;            // 200 ms after the status box opens
  // Groups and categories: the opening tag goes before the status box and the
  // closing tag after it; the others write both inside the box.
  bool tags_outside_box;
  void (*write)(host::HostFile* document);
};

bool IsWritten(const DocumentSection& section, int profile);

// The sections in document order: those before the product section, and
// those after it.
std::span<const DocumentSection> SectionsBeforeProducts();
std::span<const DocumentSection> SectionsAfterProducts();

// --- the product section --------------------------------------------------------------

struct ProductPlan {
  ProductSource source;
  std::span<const WarehouseRun> runs;  // in export order; empty: no products
};

// The product section of the document for `server_set` (installation
// profile 55 writes a different one for each of its two shops).
ProductPlan ProductPlanFor(int profile, int server_set);

// --- the action and the send ----------------------------------------------------------

// Installations without the export: a message, and nothing is written.
bool ExportUnavailable(int profile);
// The products-only document "towary.xml" instead of "data.xml".
bool WritesProductsFileOnly(int profile);
// A second document, with its own content, for server set 2.
bool WritesSecondDocument(int profile);
// The same document sent to server set 2 as well, right after the first send.
bool SendsToSecondSetToo(int profile);
// The document stays in the working directory: the user is told, nothing is
// sent.
bool KeepsDocumentLocal(int profile);
// Server set `server_set` only runs its import script: the upload is left out.
bool SkipsUpload(int profile, int server_set);
// The document goes with the transfer tool ("curl") to server set 1's account.
bool UploadsWithTransferTool(int profile);
// A failed upload of the document is ignored and the send goes on.
bool IgnoresFailedUpload(int profile);
// The user is offered to send the collected images after the answer.
bool HasImageStep(int profile);
// The discounted price lists follow the catalogue (WyeksportujCennik).
bool SendsPriceLists(int profile);

}  // namespace shoplink::catalog
