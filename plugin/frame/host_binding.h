// The table of host operations, bound by ordinal while the module loads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/host_ordinals.h"

namespace shoplink::frame {

// One enumerator per import slot, in table order.
enum class HostOp : std::uint16_t {
#define SHOPLINK_HOST_OP_ENUM(ordinal, name) name,
  SHOPLINK_HOST_OPERATIONS(SHOPLINK_HOST_OP_ENUM)
#undef SHOPLINK_HOST_OP_ENUM
};

inline constexpr std::size_t kHostImportCount = 0
#define SHOPLINK_HOST_OP_COUNT(ordinal, name) +1
    SHOPLINK_HOST_OPERATIONS(SHOPLINK_HOST_OP_COUNT)
#undef SHOPLINK_HOST_OP_COUNT
    ;
static_assert(kHostImportCount == 124);

inline constexpr std::uint16_t kHostOrdinals[kHostImportCount] = {
#define SHOPLINK_HOST_OP_ORDINAL(ordinal, name) ordinal,
    SHOPLINK_HOST_OPERATIONS(SHOPLINK_HOST_OP_ORDINAL)
#undef SHOPLINK_HOST_OP_ORDINAL
};

constexpr std::uint16_t OrdinalOf(HostOp op) { return kHostOrdinals[static_cast<std::size_t>(op)]; }

using HostProc = void (*)();

// The failed lookups: how many, and the ordinals of the first eight in lookup
// order. Never reset.
struct MissingImportRecord {
  std::uint32_t count;
  std::uint16_t ordinals[8];
};
inline constexpr std::size_t kRecordedMissingImports = 8;

const MissingImportRecord& MissingImports();

// The entry's current pointer: its binding stub before the lookup, the host
// function after it, null when the host lacks the function.
HostProc HostImportSlot(HostOp op);

// A code address that always continues through the entry of `op`, whatever
// the entry holds at the time of the call. Used where the host wants one of
// its own functions back as a callback.
HostProc HostImportThunk(HostOp op);

// Looks the entry up in the host module and stores the result; counts and
// records a failure. Returns the stored pointer.
HostProc BindHostImport(HostOp op);

// Points the entry at its binding stub again, so that the next call through
// it takes the lazy path. For tests of that path only.
void UnbindHostImportForTesting(HostOp op);

}  // namespace shoplink::frame
