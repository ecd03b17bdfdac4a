// The host module's export table: every operation with its ordinal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/calling_convention.h"

namespace devhost {

using Proc = void (*)();

struct Operation {
  std::uint16_t ordinal;
  const char* name;
  Proc proc;
};

// The 124 operations in the plug-in's binding order, then the feature entry.
// Each proc is the operation's edge: it catches every exception the
// operation raises and gives the operation's failure result instead.
const Operation* Operations(std::size_t* count);

// The operation with that ordinal, or null when there is none or the run
// leaves it out (HostOptions::omitted_ordinals).
Proc FindOperation(std::uint16_t ordinal);

// The name of the operation with that ordinal, or null.
const char* OperationName(std::uint16_t ordinal);

}  // namespace devhost

// The feature entry as the plug-in gets it (through its edge, which lets no
// exception through); the host also hands it to export 30001.
extern "C" SHOPLINK_HOSTCALL std::uint32_t devhost_edge_HostFeatureQuery(std::int32_t what, std::int32_t mask);
