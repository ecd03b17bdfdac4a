// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP i32 torlen_ShowMessage(const char*) {
  devhost::RecordCall(0, "ShowMessage");
  return 0;
}

DEVHOST_OP i32 torlen_ShowFormattedMessage(i32, const char*, const char*, i32, i32, ...) {
  devhost::RecordCall(0, "ShowFormattedMessage");
  return 0;
}

DEVHOST_OP i32 torlen_MessageBox(const char*, const char*, i32) {
  devhost::RecordCall(0, "MessageBox");
  return 0;
}

DEVHOST_OP i32 torlen_MessageBoxFormatted(i32, const char*, const char*, i32, ...) {
  devhost::RecordCall(0, "MessageBoxFormatted");
  return 0;
}

DEVHOST_OP i32 torlen_CloseMessageBox() {
  devhost::RecordCall(0, "CloseMessageBox");
  return 0;
}

DEVHOST_OP i32 torlen_ViewTextFile(const char*) {
  devhost::RecordCall(0, "ViewTextFile");
  return 0;
}

DEVHOST_OP i32 torlen_OpenHostList(i32) {
  devhost::RecordCall(0, "OpenHostList");
  return 0;
}

DEVHOST_OP void torlen_FatalError(i32) {
  devhost::RecordCall(0, "FatalError");
}
