// Placeholders until the workflows are built: hooks pass every call on.
#include "frame/table_hooks.h"
#include "workflows/pending_statuses.h"
#include "workflows/hook_arguments.h"
#include "workflows/sales_records.h"
#include "workflows/workflows.h"

namespace shoplink::workflows {

using frame::HookedTable;
using frame::PassOnTableHook;

// The signature has to match the declaration in workflows.h, including the calling convention,
// because the host makes the call with eleven arguments.
std::int32_t SHOPLINK_HOSTCALL SalesDocTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                                 host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                                 host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                                 host::HookArgument a10, host::HookArgument a11) {
  // The enumerator tells PassOnTableHook which table the call belongs to, and it must fit the hook
  // it stands in. The arguments go on unchanged and in their order, and the result goes straight
  // back to the host.
  return PassOnTableHook(HookedTable::kSalesDoc, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

std::int32_t SHOPLINK_HOSTCALL SalesTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                              host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                              host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                              host::HookArgument a10, host::HookArgument a11) {
  // Same forwarding as above, but under kSales: this hook serves table 44, the document header,
  // not table 45.
  return PassOnTableHook(HookedTable::kSales, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

void ChangeStatusOnHostEvent() {}

void PushPendingOrderStatuses() {}

}  // namespace shoplink::workflows
