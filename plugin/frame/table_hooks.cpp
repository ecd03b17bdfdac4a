/*
 * Swaps the plug-in's hooks into host table descriptors and remembers what was there before. The
 * rules and the slots are parallel arrays indexed by HookedTable. Installation fills a slot,
 * PassOnTableHook reads the replaced hook from it, and removal restores that hook and empties the
 * slot.
 */
#include "frame/table_hooks.h"

#include <iterator>

#include "frame/host_api.h"
#include "frame/record_size_check.h"
#include "workflows/workflows.h"

namespace shoplink::frame {
namespace {

struct HookedTableRule {
  int table;
  std::int16_t required_record_size;
  const char* printed_name;
  host::TableHook hook;
};

// The tables in installation order (indexed by HookedTable).
constexpr HookedTableRule kHookedTables[] = {
    {45, 515, "Tspr_dok", &workflows::SalesDocTableHook},
    {44, 1469, "Tspr", &workflows::SalesTableHook},
    {49, 1024, "k9", &workflows::ProductPushHook},
    {35, 1536, "k4", &workflows::CustomerPushHook},
};

struct TableHookSlot {
  host::TableDescriptor* descriptor = nullptr;  // null while not installed
  host::TableHook previous = nullptr;
};

// A slot's index must match its rule and its enum value: kProduct is 2, which selects table 49,
// "k9".
TableHookSlot slots[std::size(kHookedTables)];

}  // namespace

int InstallTableHooks() {
  for (std::size_t i = 0; i < std::size(kHookedTables); ++i) {
    const HookedTableRule& rule = kHookedTables[i];
    TableHookSlot& slot = slots[i];
    // Lets a call after a failure resume: if "k9" failed, "Tspr_dok" and "Tspr" are skipped and
    // "k9" is tried again.
    if (slot.descriptor != nullptr) continue;
    host::TableDescriptor* descriptor = host::GetTable(rule.table);
    if (descriptor == nullptr || host::RecordSizeOf(descriptor) != rule.required_record_size) {
      std::int32_t found = descriptor != nullptr ? host::RecordSizeOf(descriptor) : 0;
      ListRecordSizeMismatch(rule.table, static_cast<std::uint32_t>(rule.required_record_size), found,
                             rule.printed_name);
      return -1;
    }
    // Read before the descriptor is changed; in the reverse order the slot would keep the
    // plug-in's own hook as the previous one.
    slot.previous = host::HookOf(descriptor);
    host::SetHookOf(descriptor, rule.hook);
    slot.descriptor = descriptor;
  }
  return 0;
}

int RemoveTableHooks() {
  for (TableHookSlot& slot : slots) {
    if (slot.descriptor == nullptr) continue;
    host::SetHookOf(slot.descriptor, slot.previous);
    // Marks the slot as free, so a second removal skips it and a later installation can hook the
    // table again.
    slot.descriptor = nullptr;
    slot.previous = nullptr;
  }
  return 0;
}

bool TableHookInstalled(HookedTable table) { return slots[static_cast<std::size_t>(table)].descriptor != nullptr; }

std::int32_t PassOnTableHook(HookedTable table, host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                             host::HookArgument a4, host::HookArgument a5, host::HookArgument a6, host::HookArgument a7,
                             host::HookArgument a8, host::HookArgument a9, host::HookArgument a10,
                             host::HookArgument a11) {
  // Null if the table had no hook before, and also before installation and after removal.
  host::TableHook previous = slots[static_cast<std::size_t>(table)].previous;
  if (previous == nullptr) return 0;
  return previous(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

}  // namespace shoplink::frame
