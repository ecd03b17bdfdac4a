// The module's four exports. They are exported by ordinal only (see
// shoplink.def); the names exist for the linker and for the Linux build.
#include <cstdint>

#include "frame/attach.h"
#include "platform/calling_convention.h"

SHOPLINK_EXPORT std::int32_t SHOPLINK_HOSTCALL shoplink_ordinal_30001(shoplink::frame::HostFeatureQueryFn entry,
                                                                      void* plugin_info) {
  return shoplink::frame::AttachOrDetach(entry, plugin_info);
}

SHOPLINK_EXPORT std::int32_t SHOPLINK_HOSTCALL shoplink_ordinal_30008(std::int32_t explain) {
  return shoplink::frame::Activate(explain);
}

SHOPLINK_EXPORT std::int32_t SHOPLINK_HOSTCALL shoplink_ordinal_30009() { return 0; }

SHOPLINK_EXPORT std::int32_t SHOPLINK_HOSTCALL shoplink_ordinal_30010(std::int32_t /*unused*/) {
  return static_cast<std::int32_t>(0xB669FD2Eu);
}
