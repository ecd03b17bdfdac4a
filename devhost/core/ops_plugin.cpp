// What the host offers a plug-in while attaching it, and afterwards: the
// feature entry, its acceptance of the module, the interface version, the
// process's switches, host events (host_events.h), menus (host_menu.h), the
// silent flag, numbered notices and host texts.
//
// HostFeatureQuery (what, mask): for what = 1 the features the host lacks
//   (HostOptions::missing_feature_bits, 0 by default), whatever the mask; 0
//   for anything else. Every call is kept (FeatureQueries).
// CheckPluginModule (instance, buffer, size): 0, or 1 when the run refuses
//   the module; the reason then goes into `buffer` (host text, cut to fit
//   `size` with its NUL) when one is given.
// GetInterfaceVersion (): 112 unless the run says otherwise.
// GetArgCountRef (): a cell with the number of process arguments (the
//   program is argument 0).
// MatchSwitch (argument, name): 1 when the wide argument is the switch,
//   compared without regard to ASCII case; NoteSwitch (argument) keeps it
//   (NotedSwitches).
// AddMenu (record): reads the record at once; 0, or -1 when it cannot be
//   read. RemoveMenu (number): 0, or -1 when no menu has that number.
// ShowPluginNotice (number, answer, 0, title): shows the host's notice and
//   asks whether to show it again; "yes" to "Do not show this again?" sets
//   the 16-bit answer to 1, anything else leaves it. Returns 0.
// GetHostText (number): the run's text of that number in host text, or "".
// GetHostOptionRef (): the host integer of HostOptions::host_option.
#include <cstring>
#include <cwctype>
#include <map>
#include <string>

#include "devhost/core/codepage.h"
#include "devhost/core/host_events.h"
#include "devhost/core/host_menu.h"
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"
#include "devhost/core/plugin_observations.h"
#include "devhost/core/ui/host_text_render.h"
#include "devhost/core/ui/terminal.h"
#include "devhost/core/ui/transcript.h"
#include "devhost/core/ui/windows.h"

namespace devhost {

std::vector<FeatureQueryCall>& FeatureQueries() {
  static std::vector<FeatureQueryCall> calls;
  return calls;
}

std::vector<std::wstring>& NotedSwitches() {
  static std::vector<std::wstring> switches;
  return switches;
}

std::vector<void*>& CheckedInstances() {
  static std::vector<void*> instances;
  return instances;
}

}  // namespace devhost

namespace {

wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

DEVHOST_OP u32 torlen_HostFeatureQuery(i32 what, i32 mask) {
  devhost::FeatureQueries().push_back({what, mask});
  return what == 1 ? devhost::Options().missing_feature_bits : 0;
}

DEVHOST_OP i32 torlen_CheckPluginModule(void* instance, char* buffer, i32 size) {
  devhost::CheckedInstances().push_back(instance);
  const devhost::HostOptions& options = devhost::Options();
  if (!options.refuse_module) return 0;
  if (buffer != nullptr && size > 0) {
    const std::string& reason = options.refusal_reason;
    devhost::ConvertBounded(buffer, static_cast<std::size_t>(size), reason.c_str(), reason.size(), devhost::kUtf8,
                            devhost::kMazovia);
  }
  return 1;
}

DEVHOST_OP i32 torlen_GetInterfaceVersion() { return devhost::Options().interface_version; }

DEVHOST_OP i32* torlen_GetArgCountRef() {
  static i32 count;
  count = static_cast<i32>(devhost::Options().arguments.size());
  return &count;
}

DEVHOST_OP i32 torlen_MatchSwitch(const wchar_t* argument, const char* name) {
  if (argument == nullptr || name == nullptr) return 0;
  std::size_t i = 0;
  for (; argument[i] != L'\0' && name[i] != '\0'; ++i) {
    if (AsciiLower(argument[i]) != AsciiLower(static_cast<unsigned char>(name[i]))) return 0;
  }
  return argument[i] == L'\0' && name[i] == '\0' ? 1 : 0;
}

DEVHOST_OP i32 torlen_NoteSwitch(const wchar_t* argument) {
  devhost::NotedSwitches().emplace_back(argument != nullptr ? argument : L"");
  return 0;
}

DEVHOST_OP devhost::EventHandler* torlen_HookHostEvent(i32 event, devhost::EventHandler handler) {
  return devhost::HookEvent(event, handler);
}

DEVHOST_OP i32 torlen_UnhookHostEvent(i32 event) {
  devhost::UnhookEvent(event);
  return 0;
}

DEVHOST_OP i32 torlen_AddMenu(const void* menu) {
  std::string error;
  if (devhost::AddMenuRecord(menu, &error)) return 0;
  devhost::ui::DrawNote("devhost: the plug-in's menu cannot be read: " + error);
  return -1;
}

DEVHOST_OP i32 torlen_RemoveMenu(i32 number) { return devhost::RemoveMenuNumber(number) ? 0 : -1; }

DEVHOST_OP i32* torlen_GetSilentFlag() {
  static i32 silent;
  silent = devhost::Options().silent ? 1 : 0;
  return &silent;
}

DEVHOST_OP i32 torlen_ShowPluginNotice(i32 number, i16* answer, i32 /*zero*/, const char* title) {
  std::string host_title = title != nullptr ? title : "";
  std::string text = devhost::Utf8ToHost("The plug-in is attached.\nIts menu appears when the program activates it.");
  devhost::ui::UiEvent event;
  event.kind = "notice";
  event.title = devhost::HostToUtf8(host_title);
  event.text = devhost::HostToUtf8(text);
  event.rendered = devhost::ui::RenderPlain(text);
  event.number = number;
  event.has_number = true;
  devhost::ui::DrawWindow(event.title + " (notice " + std::to_string(number) + ")",
                          devhost::ui::RenderHostText(text, devhost::ui::ColoursOn()));
  event.answer = devhost::ui::AskYesNo("Do not show this again?");
  if (event.answer == "yes" && answer != nullptr) *answer = 1;
  devhost::ui::Record(std::move(event));
  return 0;
}

DEVHOST_OP const char* torlen_GetHostText(i32 number) {
  static std::map<i32, std::string> texts;
  const auto& given = devhost::Options().host_texts;
  auto found = given.find(number);
  std::string& text = texts[number];
  text = found != given.end() ? devhost::Utf8ToHost(found->second) : std::string();
  return text.c_str();
}

DEVHOST_OP i32* torlen_GetHostOptionRef() { return &devhost::Options().host_option; }
