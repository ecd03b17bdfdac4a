// The attach sequence: the compatibility checks, then what the plug-in
// installs in the host.
#pragma once

#include <cstdint>

namespace shoplink::frame {

inline constexpr std::int32_t kRequiredInterfaceVersion = 112;

// The features the host lacks, as its feature entry last answered (1, 1),
// bit 0 cleared; all ones until the first attach.
std::uint32_t MissingFeatures();

// Runs the sequence; 0 attached (or the plug-in switched off by the process
// switch), -1 refused. Nothing is installed when a check fails.
std::int32_t RunAttachSequence();

// The checks of the feature bits, the host's acceptance, the interface
// version and the record sizes, run again (refreshing MissingFeatures); true
// when all pass.
bool CompatibilityChecksPass();

}  // namespace shoplink::frame
