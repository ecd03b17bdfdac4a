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

DEVHOST_OP i32 torlen_InitIndexKey(i32, const void*, void*, i32) {
  devhost::RecordCall(0, "InitIndexKey");
  return 0;
}

DEVHOST_OP i32 torlen_InitDictionaryIndexKey(i32, void*, const char*, const char*, i32) {
  devhost::RecordCall(0, "InitDictionaryIndexKey");
  return 0;
}

DEVHOST_OP i32 torlen_OpenCursor(devhost::Cursor*, devhost::TableDescriptor*, i32, void*, i32, i32) {
  devhost::RecordCall(0, "OpenCursor");
  return 0;
}

DEVHOST_OP i32 torlen_CursorNext(devhost::Cursor*) {
  devhost::RecordCall(0, "CursorNext");
  return 0;
}

DEVHOST_OP i32 torlen_CursorClose(devhost::Cursor*) {
  devhost::RecordCall(0, "CursorClose");
  return 0;
}

DEVHOST_OP i32 torlen_DestroyCursor(devhost::Cursor*) {
  devhost::RecordCall(0, "DestroyCursor");
  return 0;
}

DEVHOST_OP i32* torlen_GetRecordNumberRef() {
  devhost::RecordCall(0, "GetRecordNumberRef");
  return nullptr;
}

DEVHOST_OP i16* torlen_GetRecordSubNumberRef() {
  devhost::RecordCall(0, "GetRecordSubNumberRef");
  return nullptr;
}

DEVHOST_OP i32 torlen_LoadRecord(i32, i32) {
  devhost::RecordCall(0, "LoadRecord");
  return 0;
}

DEVHOST_OP i32 torlen_GetExtraField(i32, i32, i32, i32, const char*, void*, i32) {
  devhost::RecordCall(0, "GetExtraField");
  return 0;
}

DEVHOST_OP i32 torlen_PrepareGroupNames(i32, i32) {
  devhost::RecordCall(0, "PrepareGroupNames");
  return 0;
}

DEVHOST_OP const char* torlen_GetGroupNames() {
  devhost::RecordCall(0, "GetGroupNames");
  return nullptr;
}

DEVHOST_OP i32 torlen_CompareCategories(const void*, const void*) {
  devhost::RecordCall(0, "CompareCategories");
  return 0;
}

DEVHOST_OP i32 torlen_ReadCustomerByNumber(void*, i32, i32, i32) {
  devhost::RecordCall(0, "ReadCustomerByNumber");
  return 0;
}
