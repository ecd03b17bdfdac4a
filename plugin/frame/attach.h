// Attaching to the host, detaching, and activation with the menu.
#pragma once

#include <cstdint>

#include "frame/module_identity.h"

namespace shoplink::frame {

// Export 30001: a null entry detaches (0); otherwise the entry becomes the
// feature query, the display name is copied into `plugin_info` (35 bytes)
// when given, and the attach sequence runs: 0 attached, -1 refused.
std::int32_t AttachOrDetach(HostFeatureQueryFn entry, void* plugin_info);

// Export 30008: explains a refused attach when `explain` is non-zero, then
// registers the menu. Always 0.
std::int32_t Activate(std::int32_t explain);

}  // namespace shoplink::frame
