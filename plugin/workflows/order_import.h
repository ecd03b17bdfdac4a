// The order import: the shop's pending orders fetched into "zamowienia.txt"
// by the order script and turned into documents by the host's universal
// import, with the definition "ImportEwiklo" saved just before.
#pragma once

#include <cstdint>

#include "config/shop_settings.h"

namespace shoplink::workflows {

// One import run for the shop of server set `server_set` (1 or 2): the
// definition saved, the orders fetched (unless the profile imports without
// a download), the host's import run on them, "zamowienia.txt" deleted
// after the import (never after a failed download), and the profile's host
// list opened unless the host is silent. Returns what OpenHostList returned
// when a list was opened, else 0.
std::int32_t ImportOrders(int server_set, config::ShopSettings settings);

}  // namespace shoplink::workflows
