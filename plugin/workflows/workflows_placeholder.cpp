// Placeholders until the workflows are built: hooks pass every call on.
#include "frame/table_hooks.h"
#include "workflows/workflows.h"

namespace shoplink::workflows {

using frame::HookedTable;
using frame::PassOnTableHook;

std::int32_t SHOPLINK_HOSTCALL ImportOrdersFromWeb() { return 0; }

std::int32_t SHOPLINK_HOSTCALL SalesDocTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                                 std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                                 std::int32_t a9, std::int32_t a10, std::int32_t a11) {
  return PassOnTableHook(HookedTable::kSalesDoc, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

std::int32_t SHOPLINK_HOSTCALL SalesTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                              std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                              std::int32_t a9, std::int32_t a10, std::int32_t a11) {
  return PassOnTableHook(HookedTable::kSales, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

std::int32_t SHOPLINK_HOSTCALL ProductTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                                std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                                std::int32_t a9, std::int32_t a10, std::int32_t a11) {
  return PassOnTableHook(HookedTable::kProduct, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

std::int32_t SHOPLINK_HOSTCALL CustomerTableHook(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4,
                                                 std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8,
                                                 std::int32_t a9, std::int32_t a10, std::int32_t a11) {
  return PassOnTableHook(HookedTable::kCustomer, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

void ChangeStatusOnHostEvent() {}

}  // namespace shoplink::workflows
