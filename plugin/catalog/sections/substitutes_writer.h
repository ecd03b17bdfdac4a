// The product substitutes of the catalogue: one zamiennik element per record
// of host table 275.
#pragma once

#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes every substitution whose product number is not 0, in the order of
// index 869: the product's identifier and the substitute's ("%02d%05hu" of
// warehouse and number). Without the host's substitute table nothing is
// written. The caller writes the section's tags.
void WriteSubstitutes(host::HostFile* document);

}  // namespace shoplink::catalog
