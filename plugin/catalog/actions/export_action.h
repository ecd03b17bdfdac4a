// The menu action "Eksport danych na WWW": the catalogue document
// "data.xml" written and sent to the shop (docs/export.md).
//
// ExportToWeb itself is declared with the other menu actions in
// catalog/actions/actions.h.
#pragma once

#include "config/shop_settings.h"

namespace shoplink::catalog {

// Writes "data.xml" for server set `server_set` (its product section depends
// on the set for one installation) and sends it with SendDataDocument, to
// that set and, for the installations that send twice, to set 2 as well.
// Installation profile 28 writes and sends "towary.xml" instead
// (ExportProductsFile); the profiles without the export are told so. The
// run's image list and described-product set are made here, lent to the
// writers and the send, and released once on every path. The settings are
// read, not kept.
void WriteDataDocument(int server_set, const config::ShopSettings& settings);

// Installation profile 28: writes the products-only document "towary.xml"
// (simplified elements of warehouse 0) and uploads it to server set 2's FTP
// account. No script is called and no image is sent.
void ExportProductsFile(const config::ShopSettings& settings);

}  // namespace shoplink::catalog
