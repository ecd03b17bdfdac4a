// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP const char* torlen_GetDictionaryText(char*, i32, const void*, i32) {
  devhost::RecordCall(0, "GetDictionaryText");
  return nullptr;
}

DEVHOST_OP char* torlen_GetCurrentDate(char*) {
  devhost::RecordCall(0, "GetCurrentDate");
  return nullptr;
}

DEVHOST_OP char* torlen_DateToText(char*, const char*) {
  devhost::RecordCall(0, "DateToText");
  return nullptr;
}

DEVHOST_OP i32 torlen_SplitDate(const char*, i16*, i16*, i16*, i32) {
  devhost::RecordCall(0, "SplitDate");
  return 0;
}

DEVHOST_OP i32 torlen_CompareDates(const char*, const char*) {
  devhost::RecordCall(0, "CompareDates");
  return 0;
}
