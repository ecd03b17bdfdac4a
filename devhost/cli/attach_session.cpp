/*
 * Drives the plug-in's attach and detach calls in the host's place and prints what they leave
 * behind. RunAttached brackets a command's work between the two calls and passes on its result.
 * PrintHostView reads the host's tables, event handler, noted switches and menus at the moment it
 * is called, so calling it before and after a detach shows the difference.
 */
#include "devhost/cli/attach_session.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "devhost/cli/session.h"
#include "devhost/core/codepage.h"
#include "devhost/core/host_events.h"
#include "devhost/core/host_menu.h"
#include "devhost/core/operation_table.h"
#include "devhost/core/operations.h"
#include "devhost/core/plugin_observations.h"
#include "devhost/core/tables.h"

namespace devhost {
namespace {

constexpr int kWatchedTables[] = {45, 44, 49, 35};

// Characters from 0x80 up become a question mark, so the printed text is plain ASCII whatever the
// terminal's encoding.
std::string Narrow(const std::wstring& wide) {
  std::string text;
  for (wchar_t c : wide) text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return text;
}

}  // namespace

std::int32_t AttachAsHost(const PluginModule& plugin) {
  char plugin_info[64] = {};
  std::int32_t result = plugin.Attach(&devhost_edge_HostFeatureQuery, plugin_info);
  // The plug-in may fill all 64 bytes, so the last one is forced to zero before the buffer is read
  // as a string.
  plugin_info[sizeof plugin_info - 1] = '\0';
  std::printf("attach (export 30001): %" PRId32 " (%s)\n", result, result == 0 ? "attached" : "refused");
  if (plugin_info[0] != '\0') std::printf("plug-in name: %s\n", HostToUtf8(plugin_info).c_str());
  std::fflush(stdout);
  return result;
}

std::int32_t DetachAsHost(const PluginModule& plugin) {
  std::int32_t result = plugin.Detach();
  std::printf("detach (export 30001, no entry): %" PRId32 "\n", result);
  std::fflush(stdout);
  return result;
}

int RunAttached(const CommandContext& context, const std::function<int()>& work) {
  std::unique_ptr<PluginModule> plugin = StartSession(context);
  if (!plugin) return 1;
  if (AttachAsHost(*plugin) != 0) {
    // Detach is called after a refusal too, and the work is never started.
    DetachAsHost(*plugin);
    return 1;
  }
  int result = work();
  DetachAsHost(*plugin);
  return result;
}

void PrintHostView() {
  for (int number : kWatchedTables) {
    TableDescriptor* descriptor = FindTable(number);
    // The missing table is tested first because the later cases read the descriptor. The host's
    // own hook is compared before null, so a table whose own hook is null is not reported as
    // having lost it.
    const char* state = descriptor == nullptr                     ? "the host has no such table"
                        : descriptor->hook == HostOwnHook(number) ? "the host's own hook"
                        : descriptor->hook == nullptr             ? "no hook"
                                                                  : "the plug-in's hook";
    std::printf("  table %d: %s\n", number, state);
  }
  EventHandler handler = CurrentEventHandler(kPluginHostEvent);
  std::printf("  event %d: %s\n", kPluginHostEvent,
              handler == nullptr                    ? "no handler"
              : handler == HostEventHandlerOfHost() ? "the host's own handler"
                                                    : "the plug-in's handler");
  for (const std::wstring& noted : NotedSwitches()) std::printf("  switch noted: %s\n", Narrow(noted).c_str());
  for (const HostMenu& menu : RegisteredMenus()) {
    std::printf("  menu %u: %s\n", menu.number, HostToUtf8(WithoutHotKeyMarks(menu.title)).c_str());
  }
  std::fflush(stdout);
}

}  // namespace devhost
