// The menus plug-ins register (AddMenu), as the host reads them: byte by byte
// from the record the plug-in hands over, at the record's own offsets.
//
// Menu record (packed, little-endian):
//   0 u16 0 | 2 u16 0x4009 | 4 ptr title | 8 u16 menu number | 10 u16 0 |
//   12 i32 -1 | 16 ptr item block
// Item block (packed):
//   0 u16 0x4007 | 2 u8 item count | 3 u8 10 | 4..13 zero | 14 u16 7 |
//   16 u16 0 | 18 u16 7 | 20..25 zero | 26 ptr item texts | 30 ptr actions |
//   34..49 zero | 50 ptr hot keys | 54 ptr item numbers
// The offsets are those of the 32-bit host, where a pointer takes 4 bytes.
// On a 64-bit build every pointer field takes 8 bytes and each later offset
// moves by 4 for every pointer before it; the plug-in's Linux build lays its
// record out the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devhost/core/host_objects.h"

namespace devhost {

using MenuAction = i32(SHOPLINK_HOSTCALL*)();

struct HostMenuItem {
  std::string text;  // host text, with the ~hot key~ marks
  char hot_key = 0;
  std::uint16_t number = 0;
  MenuAction action = nullptr;
};

// Every field as read from the record and the item block.
struct HostMenu {
  std::uint16_t word0 = 0;
  std::uint16_t fixed2 = 0;
  std::string title;  // host text
  std::uint16_t number = 0;
  std::uint16_t word10 = 0;
  std::int32_t fixed12 = 0;
  std::uint16_t block_fixed0 = 0;
  std::uint8_t item_count = 0;
  std::uint8_t block_fixed3 = 0;
  std::uint16_t block_fixed14 = 0;
  std::uint16_t block_word16 = 0;
  std::uint16_t block_fixed18 = 0;
  // True when every byte the layout keeps zero is zero.
  bool reserved_zero = true;
  // The texts, actions, hot keys and numbers, each list up to its end mark.
  std::size_t text_count = 0;
  std::size_t action_count = 0;
  std::string hot_keys;
  std::size_t number_count = 0;
  std::vector<HostMenuItem> items;
};

// Reads the record. False, with the reason in `error`, when the record or its
// item block is null or the item lists are shorter than the item count.
bool ReadMenuRecord(const void* record, HostMenu* menu, std::string* error);

// The menus registered now, in the order they were added; a menu added again
// under its number replaces the earlier one.
const std::vector<HostMenu>& RegisteredMenus();
bool AddMenuRecord(const void* record, std::string* error);
// Removes the menu with that number; false when there is none.
bool RemoveMenuNumber(int number);

// The title or item text without the ~ marks.
std::string WithoutHotKeyMarks(const std::string& host_text);

}  // namespace devhost
