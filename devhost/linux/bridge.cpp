// What the Linux build of the plug-in asks the platform for, answered by the
// development host: the host module and its ordinals, the debugger, pauses
// and the process arguments.
#include <strings.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "devhost/core/host_state.h"
#include "devhost/core/operation_table.h"
#include "devhost/core/ui/transcript.h"
#include "platform/devhost_bridge.h"

namespace {

// The host module's handle: any non-null value the plug-in hands back.
char host_module_tag;

void* FindLoadedModule(const char* name) {
  if (!devhost::Options().host_module_loaded) return nullptr;
  // Module names compare without case, and "TORLEN" means "TORLEN.dll".
  if (strcasecmp(name, "TORLEN") != 0 && strcasecmp(name, "TORLEN.dll") != 0) return nullptr;
  return &host_module_tag;
}

devhost::Proc FindExportByOrdinal(void* module, std::uint16_t ordinal) {
  // The main program carries the operations only when no host module is
  // loaded.
  bool serves = module == &host_module_tag || (module == nullptr && !devhost::Options().host_module_loaded);
  devhost::Proc proc = serves ? devhost::FindOperation(ordinal) : nullptr;
  devhost::BindingObservation& binding = devhost::Binding();
  (proc ? binding.found : binding.refused).push_back(ordinal);
  return proc;
}

int DebuggerPresent() { return devhost::Options().debugger_attached ? 1 : 0; }

void DebugOutput(const char* text) { devhost::DebuggerOutput().emplace_back(text); }

// Pauses follow the status boxes they keep on screen, so the transcript
// records each one (kind "pause", number: the milliseconds asked for).
void Pause(std::uint32_t milliseconds) {
  devhost::ui::UiEvent event;
  event.kind = "pause";
  event.number = milliseconds;
  event.has_number = true;
  devhost::ui::Record(std::move(event));
  double scaled = milliseconds * devhost::Options().pause_scale;
  if (scaled > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(scaled));
}

const wchar_t* const* WideArguments() {
  static std::vector<const wchar_t*> pointers;
  pointers.clear();
  for (const std::wstring& argument : devhost::Options().arguments) pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  return pointers.data();
}

const ShoplinkDevhostBridge kBridge = {
    SHOPLINK_DEVHOST_BRIDGE_VERSION,
    FindLoadedModule,
    FindExportByOrdinal,
    DebuggerPresent,
    DebugOutput,
    Pause,
    WideArguments,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ShoplinkDevhostBridge* shoplink_devhost_bridge(void) {
  return &kBridge;
}
