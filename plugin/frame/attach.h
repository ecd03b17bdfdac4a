// The two exports that drive the plug-in: attaching and detaching (30001),
// and activation with the menu (30008).
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/module_identity.h"

namespace shoplink::frame {

// The PluginInfo the host receives: the display name with its NUL.
inline constexpr std::size_t kPluginInfoSize = 35;

// Export 30001: a null entry detaches (0); otherwise the entry becomes the
// feature query, the display name is copied into `plugin_info` (35 bytes)
// when given, and the attach sequence runs: 0 attached, -1 refused.
std::int32_t AttachOrDetach(HostFeatureQueryFn entry, void* plugin_info);

// Export 30008: shows the attach diagnosis when `explain` is non-zero, then
// registers the menu, whatever the attach did. Always 0.
std::int32_t Activate(std::int32_t explain);

// Detach: unhooks the event (when it was hooked), removes the menu by its
// number whether or not it was added, and puts back the table hooks. 0.
std::int32_t Detach();

}  // namespace shoplink::frame
