// The row of the host's list that an editor's table hook is about: argument
// 4 of the hook is the list's array of row pointers, argument 6 the list
// position, whose three 32-bit integers at offsets 80, 84 and 88 name the
// current row: element (value at 88) - (value at 80) + (value at 84).
//
// The array holds the host's pointers, 32 bits wide on the host's platform
// and pointer-wide on Linux, as HookArgument is; the position holds plain
// 32-bit integers on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/host_types.h"

namespace shoplink::workflows {

inline constexpr std::size_t kListPositionFirstOffset = 80;
inline constexpr std::size_t kListPositionTopOffset = 84;
inline constexpr std::size_t kListPositionCurrentOffset = 88;

// The list position as the host lays it out: the three integers end the
// 92 bytes the plug-in reads.
struct ListPositionLayout {
  unsigned char unused_0[80];
  std::int32_t first;
  std::int32_t top;
  std::int32_t current;
};
static_assert(offsetof(ListPositionLayout, first) == kListPositionFirstOffset);
static_assert(offsetof(ListPositionLayout, top) == kListPositionTopOffset);
static_assert(offsetof(ListPositionLayout, current) == kListPositionCurrentOffset);
static_assert(sizeof(ListPositionLayout) == 92);
static_assert(sizeof(host::HookArgument) == sizeof(void*), "a row pointer travels as one hook argument");

// The current row's record, or null when the host gave no array or no
// position. The host owns the record; the editor writes it back after the
// hook returns.
inline unsigned char* CurrentListRow(host::HookArgument rows, host::HookArgument position) {
  if (rows == 0 || position == 0) return nullptr;
  const auto* at = reinterpret_cast<const unsigned char*>(position);
  std::int32_t first, top, current;
  std::memcpy(&first, at + kListPositionFirstOffset, sizeof first);
  std::memcpy(&top, at + kListPositionTopOffset, sizeof top);
  std::memcpy(&current, at + kListPositionCurrentOffset, sizeof current);
  const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(current) - first + top;
  unsigned char* row;
  std::memcpy(&row, reinterpret_cast<const unsigned char*>(rows) + index * static_cast<std::ptrdiff_t>(sizeof row),
              sizeof row);
  return row;
}

}  // namespace shoplink::workflows
