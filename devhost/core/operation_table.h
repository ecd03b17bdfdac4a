// The host module's export table: every operation with its ordinal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace devhost {

using Proc = void (*)();

struct Operation {
  std::uint16_t ordinal;
  const char* name;
  Proc proc;
};

// The 124 operations in the plug-in's binding order, then the feature entry.
const Operation* Operations(std::size_t* count);

// The operation with that ordinal, or null when there is none or the run
// leaves it out (HostOptions::omitted_ordinals).
Proc FindOperation(std::uint16_t ordinal);

// The name of the operation with that ordinal, or null.
const char* OperationName(std::uint16_t ordinal);

}  // namespace devhost
