// The step the export and the update share after the upload: the shop's
// script called, its answer converted, shown and deleted, with the status
// boxes around it.
#pragma once

#include "config/shop_settings.h"

namespace shoplink::catalog {

// True while the host runs without questions and views. Read anew at every
// test: the host may change it while an action runs.
bool HostIsSilent();

// Calls `script` of server set `server_set` with the answer file
// "impre.txt" ("Pobieranie odpowiedzi z serwera"); when the answer came,
// converts it from UTF-8, shows it unless the host is silent, and deletes
// it. Each status box is closed again, each followed by a pause of 1000 ms.
// A call without an answer shows nothing of its own.
void CallScriptAndShowAnswer(const char* script, const config::ShopSettings& settings, int server_set);

}  // namespace shoplink::catalog
