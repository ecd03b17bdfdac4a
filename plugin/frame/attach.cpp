#include "frame/attach.h"

namespace shoplink::frame {

// The attach sequence and the menu are not built yet: attaching is refused.
std::int32_t AttachOrDetach(HostFeatureQueryFn entry, void* /*plugin_info*/) {
  if (entry == nullptr) return 0;
  SetHostFeatureQuery(entry);
  return -1;
}

std::int32_t Activate(std::int32_t /*explain*/) { return 0; }

}  // namespace shoplink::frame
