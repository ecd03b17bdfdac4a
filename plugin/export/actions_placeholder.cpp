// Placeholders until the export and update actions are built.
#include "export/actions.h"

namespace shoplink::catalog {

std::int32_t SHOPLINK_HOSTCALL ExportToWeb() { return 0; }

std::int32_t SHOPLINK_HOSTCALL UpdateOnWeb() { return 0; }

}  // namespace shoplink::catalog
