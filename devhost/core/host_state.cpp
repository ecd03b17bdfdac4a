/*
 * Holds the process-wide state in function-local statics, each built on first call, so code
 * running during static initialisation can use it too. Accessors return references to the one
 * instance, and changes last until the process ends.
 */
#include "devhost/core/host_state.h"

namespace devhost {

HostOptions& Options() {
  static HostOptions options;
  return options;
}

namespace {
std::vector<RecordedCall>& Calls() {
  static std::vector<RecordedCall> calls;
  return calls;
}
}  // namespace

// The name is copied into a std::string, so it must not be null.
void RecordCall(std::uint16_t ordinal, const char* name) { Calls().push_back({ordinal, name}); }

const std::vector<RecordedCall>& RecordedCalls() { return Calls(); }

std::vector<std::string>& OperationFaults() {
  static std::vector<std::string> faults;
  return faults;
}

std::vector<std::string>& DebuggerOutput() {
  static std::vector<std::string> lines;
  return lines;
}

BindingObservation& Binding() {
  static BindingObservation observation;
  return observation;
}

}  // namespace devhost
