// The plug-in's hooks on four host tables: installed at attach, removed at
// detach, each passing calls on to the hook it replaced.
#pragma once

#include <cstdint>

#include "frame/host_types.h"

namespace shoplink::frame {

// The hooked tables, in the order the hooks are installed.
enum class HookedTable { kSalesDoc, kSales, kProduct, kCustomer };

// For each table in order, unless its hook is already installed: takes the
// descriptor, keeps its hook and puts the plug-in's in. Stops at the first
// table that is missing or whose record size is not the one the plug-in was
// built for, lists that table for the attach diagnosis and returns -1; the
// hooks installed before it stay. 0 when all four are installed.
int InstallTableHooks();

// Puts the kept hook back into every descriptor the plug-in hooked, in
// installation order; a table the plug-in did not hook is not touched.
int RemoveTableHooks();

bool TableHookInstalled(HookedTable table);

// Passes a call on to the hook the plug-in replaced on `table`, with the
// same eleven arguments, and returns its result; 0 when there is none.
std::int32_t PassOnTableHook(HookedTable table, host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                             host::HookArgument a4, host::HookArgument a5, host::HookArgument a6, host::HookArgument a7,
                             host::HookArgument a8, host::HookArgument a9, host::HookArgument a10,
                             host::HookArgument a11);

}  // namespace shoplink::frame
