// What the sales-document hooks read from the host's eleven hook arguments
// besides the current list row (list_row.h): the item count (argument 3) and
// the array of item record pointers (argument 4).
//
// On the host's 32-bit platform every argument, and every pointer in the
// array, is 32 bits; the Linux build widens both to a pointer's size
// (host::HookArgument).
#pragma once

#include <cstdint>
#include <cstring>

#include "frame/host_types.h"
#include "workflows/list_row.h"

namespace shoplink::workflows {

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(host::HookArgument) == 4, "the host passes 32-bit arguments");
static_assert(sizeof(unsigned char*) == 4, "the host's record pointers are 32 bits");
#endif

// The record pointer array of argument 4.
inline unsigned char* const* RecordArray(host::HookArgument argument) {
  return reinterpret_cast<unsigned char* const*>(argument);
}

// Argument 3: the number of items, or 0 when the host passed none.
inline std::int32_t ItemCount(host::HookArgument argument) {
  if (argument == 0) return 0;
  std::int32_t count;
  std::memcpy(&count, reinterpret_cast<const void*>(argument), sizeof count);
  return count;
}

}  // namespace shoplink::workflows
