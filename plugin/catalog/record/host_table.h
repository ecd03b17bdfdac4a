// A host table made ready for reading, as every writer of the catalogue
// needs it: GetTable, then SetTableMode with 255.
#pragma once

#include "frame/host_api.h"

namespace shoplink::catalog {

// The table's descriptor, or null when the host has no such table (then
// nothing else is called). The host owns the descriptor and its record
// buffer (host::RecordBufferOf), which scans fill.
inline host::TableDescriptor* PrepareHostTable(int number) {
  host::TableDescriptor* table = host::GetTable(number);
  if (table != nullptr) host::SetTableMode(table, 255);
  return table;
}

}  // namespace shoplink::catalog
