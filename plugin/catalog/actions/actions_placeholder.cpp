// Placeholder until the update action is built.
#include "catalog/actions/actions.h"

namespace shoplink::catalog {

std::int32_t SHOPLINK_HOSTCALL UpdateOnWeb() { return 0; }

}  // namespace shoplink::catalog
