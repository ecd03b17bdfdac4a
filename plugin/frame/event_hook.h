// The plug-in's handler for host event 2294.
#pragma once

#include <cstdint>

#include "platform/calling_convention.h"

namespace shoplink::frame {

inline constexpr std::int32_t kHostEvent = 2294;

// Registers the handler with the host and keeps the cell the host returns.
// A second call while registered changes nothing: registering again would
// make the kept cell hold the plug-in's own handler, which would then pass
// every event on to itself.
void RegisterEventHandler();

// At detach: unhooks the event when the handler was registered and the host
// returned a cell, and forgets the registration.
void UnregisterEventHandler();

// The handler as the host calls it: the low 16 bits of `code` are the event
// code. Code 0xFFFE in profile 44 changes an order's status; then every call
// is passed on to the handler registered before, when there is one, and its
// result returned; otherwise the result is 0.
std::int32_t SHOPLINK_HOSTCALL HostEventHandler(std::int32_t value, std::int32_t code);

}  // namespace shoplink::frame
