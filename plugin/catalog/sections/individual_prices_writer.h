// The customers' individual prices: the cennikInd section, one cennikIndPoz
// element per record of host table 243.
#pragma once

#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes the whole section, both tags included: every price with a customer
// number, of every customer and whatever its dates, in the order of index
// 821. When the host has no individual price table the user is told (a
// modal box) and nothing is written, not even the tags; a scan that does not
// start leaves the section empty. The customer symbol is written through
// EscapeAttribute; the product symbol and the VAT rate text as stored,
// except that a quote, less-than sign or ampersand in them is written as an
// entity and control bytes are left out.
void WriteIndividualPrices(host::HostFile* document);

}  // namespace shoplink::catalog
