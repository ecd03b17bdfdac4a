// GetTable (table) -> the table's descriptor, or null when the host has no
// such table; the descriptors and their record buffers are the host's
// (tables.h). SetTableMode (descriptor, mode) keeps the mode in the
// descriptor and returns 0; the development host's scans do not depend on it.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"
#include "devhost/core/tables.h"

DEVHOST_OP devhost::TableDescriptor* torlen_GetTable(i32 table) { return devhost::FindTable(table); }

DEVHOST_OP i32 torlen_SetTableMode(devhost::TableDescriptor* descriptor, i32 mode) {
  if (descriptor != nullptr) descriptor->mode = mode;
  return 0;
}

// The scans and record look-ups: ops_scans.cpp.
