// The size chart of the catalogue: one rozm_cecha element per size feature
// of host table 261, with a rozm_wartosc child per named value.
#pragma once

#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes every feature whose id (the first byte of its abbreviation) is not
// 0, in the order of index 845. Value i of feature f gets the id f × 100 + i.
// Names are written through EscapeAttribute; abbreviations as stored, except
// that a quote, less-than sign or ampersand in them is written as an entity
// and control bytes (a feature id below 32 reads as one) are left out, so
// the document stays well-formed. Without the host's size chart table
// nothing is written. The caller writes the section's tags.
void WriteSizeChart(host::HostFile* document);

}  // namespace shoplink::catalog
