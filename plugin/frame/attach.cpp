/*
 * Turns the host's attach, activate and detach calls into frame steps; the feature entry is stored
 * before the attach sequence runs, because its first check queries that entry.
 */
#include "frame/attach.h"

#include <cstring>

#include "frame/attach_sequence.h"
#include "frame/diagnosis.h"
#include "frame/event_hook.h"
#include "frame/frame_texts.h"
#include "frame/menu.h"
#include "frame/table_hooks.h"

namespace shoplink::frame {

// Keeps the fixed-size copy below from reading past the name or losing its NUL.
static_assert(texts::kDisplayName.size() + 1 == kPluginInfoSize);

std::int32_t AttachOrDetach(HostFeatureQueryFn entry, void* plugin_info) {
  if (entry == nullptr) return Detach();
  SetHostFeatureQuery(entry);
  if (plugin_info != nullptr) std::memcpy(plugin_info, texts::kDisplayName.c_str(), kPluginInfoSize);
  return RunAttachSequence();
}

std::int32_t Activate(std::int32_t explain) {
  if (explain != 0) ShowAttachDiagnosis();
  RegisterMenu();
  return 0;
}

std::int32_t Detach() {
  UnregisterEventHandler();
  RemoveMenu();
  RemoveTableHooks();
  return 0;
}

}  // namespace shoplink::frame
