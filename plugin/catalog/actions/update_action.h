// The menu action "Aktualizacja danych na WWW": the stock and price update
// document "upd.xml" written and sent to the shop (docs/update.md).
//
// UpdateOnWeb itself is declared with the other menu actions in
// catalog/actions/actions.h.
#pragma once

#include "config/shop_settings.h"

namespace shoplink::catalog {

// Writes "upd.xml" for server set `server_set` (its product section depends
// on the set for one installation): the update elements of the
// installation's warehouses, or its collected list, the sale units for some
// installations, the promotional prices for others. Then sends it with
// SendUpdateDocument, to that set and, for the installations that send
// twice, to set 2 as well. When the file cannot be created, or a piece of
// it was lost on the way (a failed write, close or host allocation), the
// user is told and nothing is sent. The settings are read, not kept.
void WriteUpdateDocument(int server_set, config::ShopSettings settings);

// Uploads the working file `file_name` to server set `server_set` (the
// host's FTP client, closed right after the upload; the transfer tool for
// one installation), then calls that set's update script (UpdatePath,
// UpdatePath2 or UpdatePath3) and shows its answer unless the host is
// silent. A failed connect or a failed upload ends the send before the
// script (the user is told of the upload). The installations that keep the
// document local end at once, showing nothing. Every status box it opens is
// closed before it returns.
void SendUpdateDocument(const char* file_name, int server_set, config::ShopSettings settings);

}  // namespace shoplink::catalog
