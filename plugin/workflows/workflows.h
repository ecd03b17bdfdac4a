// What the shop-driven workflows offer the frame: the order import action,
// the hooks on the host's sales documents, products and customers, and the
// status change the host event asks for.
//
// For now each hook passes every call on unchanged, the action does nothing
// and returns 0, and the event's status change does nothing.
#pragma once

#include <cstdint>

#include "platform/calling_convention.h"

namespace shoplink::workflows {

// Menu action "Import zamówien z WWW".
std::int32_t SHOPLINK_HOSTCALL ImportOrdersFromWeb();

// The hooks on tables 45, 44, 49 and 35: eleven 32-bit arguments from the
// host, a 32-bit result.
std::int32_t SHOPLINK_HOSTCALL SalesDocTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                                 std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                                 std::int32_t a9, std::int32_t a10, std::int32_t a11);
std::int32_t SHOPLINK_HOSTCALL SalesTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                              std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                              std::int32_t a9, std::int32_t a10, std::int32_t a11);
std::int32_t SHOPLINK_HOSTCALL ProductTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                                std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                                std::int32_t a9, std::int32_t a10, std::int32_t a11);
std::int32_t SHOPLINK_HOSTCALL CustomerTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                                 std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                                 std::int32_t a9, std::int32_t a10, std::int32_t a11);

// Called by the host event handler for event code 0xFFFE in profile 44:
// the order named by host text 16651 gets status 5.
void ChangeStatusOnHostEvent();

}  // namespace shoplink::workflows
