// The promotional prices: one CennikPromocyjny element per promotion of host
// table 247 that runs today. Used by the catalogue and the update documents.
#pragma once

#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes every promotion with a product number that runs today: from its
// first day to its last day, both included; a promotion without a first day
// has no lower bound, one without a last day no upper bound. Nothing is
// written when the host does not know today's date. Prices are written with
// two decimals; the product symbol as stored, except that a quote,
// less-than sign or ampersand in it is written as an entity and control
// bytes are left out. Without the host's promotion table nothing is written.
// Returns the number of elements written. The caller writes the section's
// tags.
int WritePromotions(host::HostFile* document);

}  // namespace shoplink::catalog
