// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP void* torlen_MemAlloc(u32, u32) {
  devhost::RecordCall(0, "MemAlloc");
  return nullptr;
}

DEVHOST_OP void* torlen_MemRealloc(void*, u32) {
  devhost::RecordCall(0, "MemRealloc");
  return nullptr;
}

DEVHOST_OP void torlen_MemFree(void*) {
  devhost::RecordCall(0, "MemFree");
}
