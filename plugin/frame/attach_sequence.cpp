#include "frame/attach_sequence.h"

#include "frame/event_hook.h"
#include "frame/first_run_notice.h"
#include "frame/frame_texts.h"
#include "frame/host_api.h"
#include "frame/host_binding.h"
#include "frame/module_identity.h"
#include "frame/record_size_check.h"
#include "frame/table_hooks.h"
#include "platform/platform.h"

namespace shoplink::frame {
namespace {

std::uint32_t missing_features = 0xFFFFFFFFu;

bool FeaturesPresent() {
  HostFeatureQueryFn query = HostFeatureQuery();
  if (query == nullptr) return false;
  // Bit 0 says nothing the plug-in needs.
  missing_features = query(1, 1) & ~1u;
  return missing_features == 0;
}

bool HostAcceptsModule() { return host::CheckPluginModule(Instance(), nullptr, 0) == 0; }

bool InterfaceVersionFits() { return host::GetInterfaceVersion() == kRequiredInterfaceVersion; }

bool RecordSizesFit() { return CheckRecordSizes() == 0; }

// The process switch that tells the plug-in to stay out, looked for from
// argument 1 on (argument 0 is the program). Noted with the host when found.
bool SwitchedOff() {
  const std::int32_t* count = host::GetArgCountRef();
  const wchar_t* const* arguments = platform::WideArguments();
  if (count == nullptr || arguments == nullptr) return false;
  for (std::int32_t i = 1; i < *count; ++i) {
    if (arguments[i] == nullptr) break;
    if (host::MatchSwitch(arguments[i], texts::kDisableSwitch) != 0) {
      host::NoteSwitch(arguments[i]);
      return true;
    }
  }
  return false;
}

}  // namespace

std::uint32_t MissingFeatures() { return missing_features; }

std::int32_t RunAttachSequence() {
  if (!FeaturesPresent()) return -1;
  // No host function may be called before every one is known to be there.
  if (MissingImports().count != 0) return -1;
  if (!HostAcceptsModule()) return -1;
  if (!InterfaceVersionFits()) return -1;
  if (!RecordSizesFit()) return -1;
  if (SwitchedOff()) return 0;
  RegisterEventHandler();
  if (InstallTableHooks() == 0) {
    ShowFirstRunNotice();
    return 0;
  }
  RemoveTableHooks();
  host::ShowMessage(texts::kNeedsNewerPlugin.c_str());
  return -1;
}

bool CompatibilityChecksPass() {
  return FeaturesPresent() && HostAcceptsModule() && InterfaceVersionFits() && RecordSizesFit();
}

}  // namespace shoplink::frame
