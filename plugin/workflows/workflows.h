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

// The hooks on tables 45, 44, 49 and 35: eleven arguments from the host
// (host::HookArgument), a 32-bit result.
std::int32_t SHOPLINK_HOSTCALL SalesDocTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                                 host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                                 host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                                 host::HookArgument a10, host::HookArgument a11);
std::int32_t SHOPLINK_HOSTCALL SalesTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                              host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                              host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                              host::HookArgument a10, host::HookArgument a11);
std::int32_t SHOPLINK_HOSTCALL ProductTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                                host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                                host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                                host::HookArgument a10, host::HookArgument a11);
std::int32_t SHOPLINK_HOSTCALL CustomerTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                                 host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                                 host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                                 host::HookArgument a10, host::HookArgument a11);

// Called by the host event handler for event code 0xFFFE in profile 44:
// the order named by host text 16651 gets status 5.
void ChangeStatusOnHostEvent();

}  // namespace shoplink::workflows
