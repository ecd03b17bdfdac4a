// The plug-in's menu: static data the host reads, registered by activation
// and removed at detach.
//
// Menu record (packed, little-endian), as the host reads it:
//   0 u16 0 | 2 u16 0x4009 | 4 ptr title | 8 u16 menu number 32534 |
//   10 u16 0 | 12 i32 -1 | 16 ptr item block
// Item block (packed):
//   0 u16 0x4007 | 2 u8 item count 3 | 3 u8 10 | 4..13 zero | 14 u16 7 |
//   16 u16 0 | 18 u16 7 | 20..25 zero | 26 ptr item texts (null-ended) |
//   30 ptr actions (null-ended) | 34..49 zero | 50 ptr hot keys "EAP" |
//   54 ptr item numbers (0-ended)
//
// These offsets are exact on the 32-bit build, where a pointer takes 4
// bytes. The 64-bit Linux build widens every pointer field to 8 bytes, still
// packed, so each offset after a pointer moves by 4 per pointer before it;
// the development host reads the record with the same widened offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/host_types.h"

namespace shoplink::frame {

inline constexpr std::int32_t kMenuNumber = 32534;

#pragma pack(push, 1)
struct MenuItemBlock {
  std::uint16_t fixed0;
  std::uint8_t item_count;
  std::uint8_t fixed3;
  std::uint8_t zero4[10];
  std::uint16_t fixed14;
  std::uint16_t zero16;
  std::uint16_t fixed18;
  std::uint8_t zero20[6];
  const char* const* item_texts;
  const host::MenuAction* item_actions;
  std::uint8_t zero34[16];
  const char* hot_keys;
  const std::uint16_t* item_numbers;
};

struct MenuRecord {
  std::uint16_t zero0;
  std::uint16_t fixed2;
  const char* title;
  std::uint16_t number;
  std::uint16_t zero10;
  std::int32_t fixed12;
  const MenuItemBlock* item_block;
};
#pragma pack(pop)

// How far each pointer field moves the fields after it (0 on the 32-bit
// build).
inline constexpr std::size_t kPointerWidening = sizeof(void*) - 4;

static_assert(offsetof(MenuRecord, zero0) == 0);
static_assert(offsetof(MenuRecord, fixed2) == 2);
static_assert(offsetof(MenuRecord, title) == 4);
static_assert(offsetof(MenuRecord, number) == 8 + kPointerWidening);
static_assert(offsetof(MenuRecord, zero10) == 10 + kPointerWidening);
static_assert(offsetof(MenuRecord, fixed12) == 12 + kPointerWidening);
static_assert(offsetof(MenuRecord, item_block) == 16 + kPointerWidening);
static_assert(sizeof(MenuRecord) == 20 + 2 * kPointerWidening);

static_assert(offsetof(MenuItemBlock, fixed0) == 0);
static_assert(offsetof(MenuItemBlock, item_count) == 2);
static_assert(offsetof(MenuItemBlock, fixed3) == 3);
static_assert(offsetof(MenuItemBlock, zero4) == 4);
static_assert(offsetof(MenuItemBlock, fixed14) == 14);
static_assert(offsetof(MenuItemBlock, zero16) == 16);
static_assert(offsetof(MenuItemBlock, fixed18) == 18);
static_assert(offsetof(MenuItemBlock, zero20) == 20);
static_assert(offsetof(MenuItemBlock, item_texts) == 26);
static_assert(offsetof(MenuItemBlock, item_actions) == 30 + kPointerWidening);
static_assert(offsetof(MenuItemBlock, zero34) == 34 + 2 * kPointerWidening);
static_assert(offsetof(MenuItemBlock, hot_keys) == 50 + 2 * kPointerWidening);
static_assert(offsetof(MenuItemBlock, item_numbers) == 54 + 3 * kPointerWidening);
static_assert(sizeof(MenuItemBlock) == 58 + 4 * kPointerWidening);

// The record handed to AddMenu.
const MenuRecord& PluginMenu();

// AddMenu with the plug-in's menu; returns the host's result.
std::int32_t RegisterMenu();

// RemoveMenu with the menu's number.
std::int32_t RemoveMenu();

}  // namespace shoplink::frame
