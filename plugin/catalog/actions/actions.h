// The menu actions of the catalogue export: each takes no arguments, works
// to its end and returns 0 to the host.
//
// ExportToWeb is export_action.cpp's, UpdateOnWeb update_action.cpp's.
#pragma once

#include <cstdint>

#include "platform/calling_convention.h"

namespace shoplink::catalog {

// "Eksport danych na WWW": the whole catalogue to the shop.
std::int32_t SHOPLINK_HOSTCALL ExportToWeb();

// "Aktualizacja danych na WWW": stocks and prices to the shop.
std::int32_t SHOPLINK_HOSTCALL UpdateOnWeb();

}  // namespace shoplink::catalog
