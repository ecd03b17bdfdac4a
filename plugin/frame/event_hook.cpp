/*
 * Links the plug-in's handler into the host's chain for one event and takes it out at detach.
 * Registration keeps the cell the host returns, and the handler reads it on each call to reach its
 * predecessor.
 */
#include "frame/event_hook.h"

#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "workflows/workflows.h"

namespace shoplink::frame {
namespace {

constexpr std::uint16_t kStatusEventCode = 0xFFFE;
constexpr int kStatusEventProfile = 44;

bool registered = false;
host::HostEventHandler* previous_cell = nullptr;

}  // namespace

void RegisterEventHandler() {
  if (registered) return;
  previous_cell = host::HookHostEvent(kHostEvent, &HostEventHandler);
  registered = true;
}

void UnregisterEventHandler() {
  if (registered && previous_cell != nullptr) host::UnhookHostEvent(kHostEvent);
  registered = false;
  previous_cell = nullptr;
}

std::int32_t SHOPLINK_HOSTCALL HostEventHandler(std::int32_t value, std::int32_t code) {
  // Only the low 16 bits count, so -2 and 65534 both match.
  if (static_cast<std::uint16_t>(code & 0xFFFF) == kStatusEventCode && InstallationProfile() == kStatusEventProfile) {
    workflows::ChangeStatusOnHostEvent();
  }
  if (previous_cell != nullptr && *previous_cell != nullptr) return (*previous_cell)(value, code);
  return 0;
}

}  // namespace shoplink::frame
