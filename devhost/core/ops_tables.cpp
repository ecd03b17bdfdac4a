// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP devhost::TableDescriptor* torlen_GetTable(i32) {
  devhost::RecordCall(0, "GetTable");
  return nullptr;
}

DEVHOST_OP i32 torlen_SetTableMode(devhost::TableDescriptor*, i32) {
  devhost::RecordCall(0, "SetTableMode");
  return 0;
}

// The scans and record look-ups: ops_scans.cpp.
