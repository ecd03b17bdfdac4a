// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP i32 torlen_FtpReset(i32, i32) {
  devhost::RecordCall(0, "FtpReset");
  return 0;
}

DEVHOST_OP i32 torlen_FtpConnect(const void*, i32) {
  devhost::RecordCall(0, "FtpConnect");
  return 0;
}

DEVHOST_OP i32 torlen_FtpChangeDir(devhost::HostFileName*, i32) {
  devhost::RecordCall(0, "FtpChangeDir");
  return 0;
}

DEVHOST_OP i32 torlen_FtpPutFile(devhost::HostFileName*, devhost::HostFileName*, i32, i32, i32) {
  devhost::RecordCall(0, "FtpPutFile");
  return 0;
}

DEVHOST_OP i32 torlen_FtpDisconnect() {
  devhost::RecordCall(0, "FtpDisconnect");
  return 0;
}

DEVHOST_OP i32 torlen_HttpGetToFile(const char*, const char*, i32, i32, i32, i32) {
  devhost::RecordCall(0, "HttpGetToFile");
  return 0;
}

DEVHOST_OP i32 torlen_RunProgram(i32, const char*, const char*, const char*, i32) {
  devhost::RecordCall(0, "RunProgram");
  return 0;
}
