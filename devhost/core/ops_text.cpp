// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP char* torlen_CopyText(char*, const char*, i32) {
  devhost::RecordCall(0, "CopyText");
  return nullptr;
}

DEVHOST_OP char* torlen_TrimText(char*) {
  devhost::RecordCall(0, "TrimText");
  return nullptr;
}

DEVHOST_OP char* torlen_TrimBlanks(char*) {
  devhost::RecordCall(0, "TrimBlanks");
  return nullptr;
}

DEVHOST_OP i32 torlen_ToLowerChar(i32) {
  devhost::RecordCall(0, "ToLowerChar");
  return 0;
}

DEVHOST_OP i32 torlen_ConvertCodePage(char*, i32, const char*, i32, i32, i32) {
  devhost::RecordCall(0, "ConvertCodePage");
  return 0;
}

DEVHOST_OP i32 torlen_ConvertTextInPlace(char*, const char*, i32, i32) {
  devhost::RecordCall(0, "ConvertTextInPlace");
  return 0;
}
