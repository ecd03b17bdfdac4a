// The development host's process-wide state: the options a run was started
// with and what the host saw of the plug-in.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace devhost {

struct HostOptions {
  // Ordinals the host module does not export, to play an older host.
  std::set<std::uint16_t> omitted_ordinals;
  // Tell the plug-in that a debugger is attached.
  bool debugger_attached = false;
  // False: no module named "TORLEN" is loaded and the operations are
  // exports of the main program instead.
  bool host_module_loaded = true;
  // Factor applied to the plug-in's pauses; 0 skips them.
  double pause_scale = 1.0;
  // The process arguments as the plug-in sees them; argument 0 is the
  // program.
  std::vector<std::wstring> arguments{L"devhost"};
  // The n-th allocation (MemAlloc or MemRealloc, counted from 1) fails; 0
  // means none does.
  long failing_allocation = 0;
  // Today's date as the host's date text "YYYYMMDD"; empty means the
  // local calendar day.
  std::string today;
};

HostOptions& Options();

// One call of an operation the host records (unused operations, and any
// operation that asks to be recorded).
struct RecordedCall {
  std::uint16_t ordinal;
  std::string name;
};

void RecordCall(std::uint16_t ordinal, const char* name);
const std::vector<RecordedCall>& RecordedCalls();

// Lines the plug-in wrote to the debugger.
std::vector<std::string>& DebuggerOutput();

// The host's view of the binding: ordinals the plug-in asked for, answered
// and refused.
struct BindingObservation {
  std::vector<std::uint16_t> found;
  std::vector<std::uint16_t> refused;
};
BindingObservation& Binding();

}  // namespace devhost
