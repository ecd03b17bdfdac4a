// What the sales-document hooks read from the host's eleven hook arguments:
// the item count (argument 3), the array of record pointers (argument 4) and
// the list position (argument 6).
//
// On the host's 32-bit platform every argument, and every pointer in the
// array, is 32 bits; the Linux build widens both to a pointer's size
// (host::HookArgument).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/host_types.h"

namespace shoplink::workflows {

// The block argument 6 points to: three 32-bit integers of the host's list.
#pragma pack(push, 1)
struct ListPositionLayout {
  char unused_0[80];
  std::int32_t first_row;    // 80
  std::int32_t first_slot;   // 84
  std::int32_t current_row;  // 88
};
#pragma pack(pop)
static_assert(offsetof(ListPositionLayout, first_row) == 80);
static_assert(offsetof(ListPositionLayout, first_slot) == 84);
static_assert(offsetof(ListPositionLayout, current_row) == 88);

static_assert(sizeof(host::HookArgument) == sizeof(void*), "pointer arguments must survive the round trip");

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

// The current row of the host's list (arguments 4 and 6): element
// current_row - first_row + first_slot of the array; null when either
// argument is missing.
inline unsigned char* CurrentListRow(host::HookArgument rows, host::HookArgument position) {
  if (rows == 0 || position == 0) return nullptr;
  const unsigned char* block = reinterpret_cast<const unsigned char*>(position);
  std::int32_t first_row, first_slot, current_row;
  std::memcpy(&first_row, block + offsetof(ListPositionLayout, first_row), sizeof first_row);
  std::memcpy(&first_slot, block + offsetof(ListPositionLayout, first_slot), sizeof first_slot);
  std::memcpy(&current_row, block + offsetof(ListPositionLayout, current_row), sizeof current_row);
  return RecordArray(rows)[static_cast<std::ptrdiff_t>(current_row) - first_row + first_slot];
}

}  // namespace shoplink::workflows
