/*
 * Loads the plug-in and reports which host ordinals it found and which were refused, then calls
 * two of its exports and prints their results. Missing functions do not change the exit code,
 * which is 1 only when the session does not start.
 */
#include <cinttypes>
#include <cstdio>

#include "devhost/cli/command.h"
#include "devhost/cli/session.h"
#include "devhost/core/host_state.h"
#include "devhost/core/operation_table.h"
#include "frame/host_ordinals.h"

namespace devhost {

int RunBind(CommandContext& context) {
  // Binding reads and writes nothing of an installation.
  std::unique_ptr<PluginModule> plugin = StartSession(context, Folder::kAny);
  if (!plugin) return 1;
  std::printf("Loaded %s\n", plugin->path().c_str());

  const BindingObservation& binding = Binding();
  std::size_t found = 0;
  // The feature query ordinal is left out of both counts. The list below is not filtered, so it
  // can show one line more than the missing count.
  for (std::uint16_t ordinal : binding.found) found += ordinal != SHOPLINK_HOST_FEATURE_QUERY_ORDINAL;
  std::size_t missing = 0;
  for (std::uint16_t ordinal : binding.refused) missing += ordinal != SHOPLINK_HOST_FEATURE_QUERY_ORDINAL;
  std::printf("%zu host functions bound, %zu missing\n", found, missing);
  for (std::uint16_t ordinal : binding.refused) {
    const char* name = OperationName(ordinal);
    std::printf("  missing: %u %s\n", ordinal, name ? name : "");
  }
  for (const std::string& line : DebuggerOutput()) std::printf("debugger: %s", line.c_str());
  std::printf("export 30009: %" PRId32 "\n", plugin->Export30009());
  // The cast makes a negative result print as its 32-bit pattern: -1 shows as 0xFFFFFFFF.
  std::printf("export 30010: 0x%08" PRIX32 "\n", static_cast<std::uint32_t>(plugin->Export30010(0)));
  return 0;
}

}  // namespace devhost
