// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP devhost::HostFile* torlen_FileOpen(const char*, const char*, i32, i32, i32, i32, i32, i32, i32) {
  devhost::RecordCall(0, "FileOpen");
  return nullptr;
}

DEVHOST_OP i32 torlen_FileClose(devhost::HostFile*) {
  devhost::RecordCall(0, "FileClose");
  return 0;
}

DEVHOST_OP i32 torlen_FilePrintf(devhost::HostFile*, const char*, ...) {
  devhost::RecordCall(0, "FilePrintf");
  return 0;
}

DEVHOST_OP i32 torlen_FilePuts(const char*, devhost::HostFile*) {
  devhost::RecordCall(0, "FilePuts");
  return 0;
}

DEVHOST_OP char* torlen_FileGets(char*, i32, devhost::HostFile*) {
  devhost::RecordCall(0, "FileGets");
  return nullptr;
}

DEVHOST_OP i32 torlen_FileSeek(devhost::HostFile*, i32, i32) {
  devhost::RecordCall(0, "FileSeek");
  return 0;
}

DEVHOST_OP i32 torlen_FileTell(devhost::HostFile*) {
  devhost::RecordCall(0, "FileTell");
  return 0;
}

DEVHOST_OP i32 torlen_FileRewind(devhost::HostFile*) {
  devhost::RecordCall(0, "FileRewind");
  return 0;
}

DEVHOST_OP i32 torlen_FileRead(void*, i32, i32, devhost::HostFile*) {
  devhost::RecordCall(0, "FileRead");
  return 0;
}

DEVHOST_OP i32 torlen_FileAppendLine(const char*, const char*) {
  devhost::RecordCall(0, "FileAppendLine");
  return 0;
}

DEVHOST_OP i32 torlen_FileAppendText(const char*, const char*) {
  devhost::RecordCall(0, "FileAppendText");
  return 0;
}

DEVHOST_METHOD void torlen_InitFileHolder(devhost::FileHolder*, devhost::HostFile*) {
  devhost::RecordCall(0, "InitFileHolder");
}

DEVHOST_METHOD devhost::HostFile* torlen_ReleaseFile(devhost::FileHolder*) {
  devhost::RecordCall(0, "ReleaseFile");
  return nullptr;
}

DEVHOST_METHOD void torlen_DestroyFileHolder(devhost::FileHolder*) {
  devhost::RecordCall(0, "DestroyFileHolder");
}

DEVHOST_METHOD void torlen_InitHostFileName(devhost::HostFileName*, const char*, i32) {
  devhost::RecordCall(0, "InitHostFileName");
}

DEVHOST_METHOD const char* torlen_GetHostFilePath(devhost::HostFileName*) {
  devhost::RecordCall(0, "GetHostFilePath");
  return nullptr;
}

DEVHOST_METHOD void torlen_DestroyHostFileName(devhost::HostFileName*) {
  devhost::RecordCall(0, "DestroyHostFileName");
}

DEVHOST_OP i32* torlen_GetFileNameModeRef() {
  devhost::RecordCall(0, "GetFileNameModeRef");
  return nullptr;
}

DEVHOST_OP const char* torlen_GetLocalDirectory() {
  devhost::RecordCall(0, "GetLocalDirectory");
  return nullptr;
}

DEVHOST_OP char* torlen_AppendFileName(char*, const char*) {
  devhost::RecordCall(0, "AppendFileName");
  return nullptr;
}

DEVHOST_OP const char* torlen_GetWorkFileDirectory(const char*) {
  devhost::RecordCall(0, "GetWorkFileDirectory");
  return nullptr;
}

DEVHOST_OP i32 torlen_CheckFileAccess(const char*) {
  devhost::RecordCall(0, "CheckFileAccess");
  return 0;
}
