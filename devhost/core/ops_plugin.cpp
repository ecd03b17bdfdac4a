// Placeholder definitions: answer zero and record the call.
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

DEVHOST_OP u32 torlen_HostFeatureQuery(i32, i32) {
  devhost::RecordCall(0, "HostFeatureQuery");
  return 0;
}

DEVHOST_OP i32 torlen_CheckPluginModule(void*, char*, i32) {
  devhost::RecordCall(0, "CheckPluginModule");
  return 0;
}

DEVHOST_OP i32 torlen_GetInterfaceVersion() {
  devhost::RecordCall(0, "GetInterfaceVersion");
  return 0;
}

DEVHOST_OP i32* torlen_GetArgCountRef() {
  devhost::RecordCall(0, "GetArgCountRef");
  return nullptr;
}

DEVHOST_OP i32 torlen_MatchSwitch(const wchar_t*, const char*) {
  devhost::RecordCall(0, "MatchSwitch");
  return 0;
}

DEVHOST_OP i32 torlen_NoteSwitch(const wchar_t*) {
  devhost::RecordCall(0, "NoteSwitch");
  return 0;
}

DEVHOST_OP devhost::EventHandler* torlen_HookHostEvent(i32, devhost::EventHandler) {
  devhost::RecordCall(0, "HookHostEvent");
  return nullptr;
}

DEVHOST_OP i32 torlen_UnhookHostEvent(i32) {
  devhost::RecordCall(0, "UnhookHostEvent");
  return 0;
}

DEVHOST_OP i32 torlen_AddMenu(const void*) {
  devhost::RecordCall(0, "AddMenu");
  return 0;
}

DEVHOST_OP i32 torlen_RemoveMenu(i32) {
  devhost::RecordCall(0, "RemoveMenu");
  return 0;
}

DEVHOST_OP i32* torlen_GetSilentFlag() {
  devhost::RecordCall(0, "GetSilentFlag");
  return nullptr;
}

DEVHOST_OP i32 torlen_ShowPluginNotice(i32, i16*, i32, const char*) {
  devhost::RecordCall(0, "ShowPluginNotice");
  return 0;
}

DEVHOST_OP const char* torlen_GetHostText(i32) {
  devhost::RecordCall(0, "GetHostText");
  return nullptr;
}

DEVHOST_OP i32* torlen_GetHostOptionRef() {
  devhost::RecordCall(0, "GetHostOptionRef");
  return nullptr;
}
