// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP i32 torlen_InitCardFileName(i32, i32, char*, const char*, const char*, i32, i32) {
  devhost::RecordCall(0, "InitCardFileName");
  return 0;
}

DEVHOST_OP void* torlen_OpenCardFile(i32, const char*, devhost::TableDescriptor*, i32*, void (*)(), i32, i32, i32) {
  devhost::RecordCall(0, "OpenCardFile");
  return nullptr;
}

DEVHOST_OP void* torlen_LoadCardEntries(const char*, i32, void**, void**, i32, i32, i32, i32) {
  devhost::RecordCall(0, "LoadCardEntries");
  return nullptr;
}

DEVHOST_OP i32 torlen_ReadCardEntry(void*, i32, devhost::TableDescriptor*, i32, void*) {
  devhost::RecordCall(0, "ReadCardEntry");
  return 0;
}

DEVHOST_OP i32 torlen_CloseCardEntries(i32, void**, void**, void**) {
  devhost::RecordCall(0, "CloseCardEntries");
  return 0;
}

DEVHOST_OP i32 torlen_CloseCardFile(void**) {
  devhost::RecordCall(0, "CloseCardFile");
  return 0;
}

DEVHOST_OP i32 torlen_CardFileCallback(void*, void*) {
  devhost::RecordCall(0, "CardFileCallback");
  return 0;
}
