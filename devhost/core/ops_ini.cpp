// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP i32 torlen_IniValue(const char*, i32, const char*, const char*, const char*, ...) {
  devhost::RecordCall(0, "IniValue");
  return 0;
}
