// The product groups of the catalogue: one GrupaGlowna element per group.
#pragma once

#include "frame/host_types.h"

namespace shoplink::catalog {

// Group numbers the host can have.
inline constexpr int kFirstGroup = 1;
inline constexpr int kLastGroup = 450;

// Writes "Brak grupy" with id 0 first, then every group 1 to 450 that has a
// name, in ascending order. A name is cleaned like BlankMarkup (trimmed;
// markup characters, backslashes and line ends become spaces), so a name of
// blanks only gives an empty nazwa; a tab is written as a character
// reference, so it reads back as a tab, and control bytes XML cannot carry
// are left out. The caller writes the section's tags.
void WriteGroups(host::HostFile* document);

}  // namespace shoplink::catalog
