// What the shop-driven workflows offer the frame: the order import action,
// the hooks on the host's sales documents, products and customers, and the
// status change the host event asks for. The sales-document hooks and the
// status changes: docs/order-status.md.
#pragma once

#include <cstdint>

#include "frame/host_types.h"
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
// The product editor's hook (table 49): for installation profiles 21 and 26
// the editor's event 23 (a new product) asks whether to push the row's
// product to the shop and does it in "product.xml"; the shop's identifier
// becomes the row's index code (not for profile 26). The customer editor's
// hook (table 35): for installation profile 44 its event 231 pushes the
// row's customer in "kontrahent.xml". A call they handle returns 0 and is not
// passed on; every other call is passed on to the table's previous hook and
// its result returned. Nothing of the row changes but the index code.
std::int32_t SHOPLINK_HOSTCALL ProductPushHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                               host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                               host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                               host::HookArgument a10, host::HookArgument a11);
std::int32_t SHOPLINK_HOSTCALL CustomerPushHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                                host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                                host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                                host::HookArgument a10, host::HookArgument a11);

// Called by the host event handler for event code 0xFFFE in profile 44:
// the order named by host text 16651 gets status 5.
void ChangeStatusOnHostEvent();

}  // namespace shoplink::workflows
