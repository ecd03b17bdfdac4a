// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP i32 torlen_SaveImportDefinition(const void*, const char*) {
  devhost::RecordCall(0, "SaveImportDefinition");
  return 0;
}

DEVHOST_OP i32 torlen_RunUniversalImport(i32, const char*, i32, i32, i32, i32, i32) {
  devhost::RecordCall(0, "RunUniversalImport");
  return 0;
}
