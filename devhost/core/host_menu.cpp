/*
 * Turns the raw bytes of a plug-in's menu record into a HostMenu and keeps the accepted menus in
 * one process-wide list, at most one per menu number. AddMenuRecord passes the record to
 * ReadMenuRecord, which copies the plain fields, follows the pointer to the item block, measures
 * the four parallel item lists and joins them into items. The list changes only after a successful
 * read, so a refused record leaves the registered menus as they were.
 */
#include "devhost/core/host_menu.h"

#include <cstring>

namespace devhost {
namespace {

// Every later field moves by this much for each pointer field before it.
constexpr std::size_t kWidening = sizeof(void*) - 4;

constexpr std::size_t kRecordTitle = 4;
// With 8-byte pointers kWidening is 4, so the number moves from 8 to 12 and the item block pointer
// from 16 to 20.
constexpr std::size_t kRecordNumber = 8 + kWidening;
constexpr std::size_t kRecordWord10 = 10 + kWidening;
constexpr std::size_t kRecordFixed12 = 12 + kWidening;
constexpr std::size_t kRecordItemBlock = 16 + kWidening;

constexpr std::size_t kBlockCount = 2;
constexpr std::size_t kBlockFixed3 = 3;
constexpr std::size_t kBlockZero4 = 4;  // 10 bytes
constexpr std::size_t kBlockFixed14 = 14;
constexpr std::size_t kBlockWord16 = 16;
constexpr std::size_t kBlockFixed18 = 18;
constexpr std::size_t kBlockZero20 = 20;  // 6 bytes
constexpr std::size_t kBlockTexts = 26;
// One pointer precedes this field and three precede the numbers: on a 64-bit build the actions are
// at 34, the zero bytes at 42, the hot keys at 58 and the numbers at 66.
constexpr std::size_t kBlockActions = 30 + kWidening;
constexpr std::size_t kBlockZero34 = 34 + 2 * kWidening;  // 16 bytes
constexpr std::size_t kBlockHotKeys = 50 + 2 * kWidening;
constexpr std::size_t kBlockNumbers = 54 + 3 * kWidening;

// Lists longer than this are taken as unterminated.
constexpr std::size_t kListLimit = 64;

// The packed layout puts values at unaligned offsets, such as a pointer at 26, so they are copied
// out with memcpy instead of being read through a cast pointer.
template <typename T>
T At(const unsigned char* base, std::size_t offset) {
  T value;
  std::memcpy(&value, base + offset, sizeof value);
  return value;
}

bool AllZero(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

std::vector<HostMenu>& Menus() {
  static std::vector<HostMenu> menus;
  return menus;
}

}  // namespace

bool ReadMenuRecord(const void* record, HostMenu* menu, std::string* error) {
  if (record == nullptr) {
    *error = "the menu record is null";
    return false;
  }
  const auto* bytes = static_cast<const unsigned char*>(record);
  HostMenu read;
  read.word0 = At<std::uint16_t>(bytes, 0);
  read.fixed2 = At<std::uint16_t>(bytes, 2);
  // A null title leaves the string empty and is not an error.
  if (const char* title = At<const char*>(bytes, kRecordTitle)) read.title = title;
  read.number = At<std::uint16_t>(bytes, kRecordNumber);
  read.word10 = At<std::uint16_t>(bytes, kRecordWord10);
  read.fixed12 = At<std::int32_t>(bytes, kRecordFixed12);
  const auto* block = At<const unsigned char*>(bytes, kRecordItemBlock);
  if (block == nullptr) {
    *error = "the menu's item block is null";
    return false;
  }
  read.block_fixed0 = At<std::uint16_t>(block, 0);
  read.item_count = At<std::uint8_t>(block, kBlockCount);
  read.block_fixed3 = At<std::uint8_t>(block, kBlockFixed3);
  read.block_fixed14 = At<std::uint16_t>(block, kBlockFixed14);
  read.block_word16 = At<std::uint16_t>(block, kBlockWord16);
  read.block_fixed18 = At<std::uint16_t>(block, kBlockFixed18);
  read.reserved_zero =
      AllZero(block + kBlockZero4, 10) && AllZero(block + kBlockZero20, 6) && AllZero(block + kBlockZero34, 16);

  const auto* texts = At<const char* const*>(block, kBlockTexts);
  const auto* actions = At<const MenuAction*>(block, kBlockActions);
  const char* hot_keys = At<const char*>(block, kBlockHotKeys);
  const auto* numbers = At<const std::uint16_t*>(block, kBlockNumbers);
  while (texts != nullptr && read.text_count < kListLimit && texts[read.text_count] != nullptr) ++read.text_count;
  // The limit is tested before the entry is read, so a list without an end mark is followed for 64
  // entries at most.
  while (actions != nullptr && read.action_count < kListLimit && actions[read.action_count] != nullptr) {
    ++read.action_count;
  }
  if (hot_keys != nullptr) read.hot_keys = hot_keys;
  while (numbers != nullptr && read.number_count < kListLimit && numbers[read.number_count] != 0) ++read.number_count;

  // A longer list passes and its surplus is ignored; a shorter one is refused, because the loop
  // below indexes all four up to count. With 3 items and the numbers 11, 12, 0, number_count is 2
  // and the record is refused.
  std::size_t count = read.item_count;
  if (read.text_count < count || read.action_count < count || read.hot_keys.size() < count ||
      read.number_count < count) {
    *error = "the menu has " + std::to_string(count) + " items but " + std::to_string(read.text_count) + " texts, " +
             std::to_string(read.action_count) + " actions, " + std::to_string(read.hot_keys.size()) +
             " hot keys and " + std::to_string(read.number_count) + " numbers";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    read.items.push_back({texts[i], read.hot_keys[i], numbers[i], actions[i]});
  }
  *menu = std::move(read);
  return true;
}

const std::vector<HostMenu>& RegisteredMenus() { return Menus(); }

bool AddMenuRecord(const void* record, std::string* error) {
  HostMenu menu;
  if (!ReadMenuRecord(record, &menu, error)) return false;
  for (HostMenu& known : Menus()) {
    if (known.number == menu.number) {
      // Assigning in place keeps the menu's position in the registration order.
      known = std::move(menu);
      return true;
    }
  }
  Menus().push_back(std::move(menu));
  return true;
}

bool RemoveMenuNumber(int number) {
  std::vector<HostMenu>& menus = Menus();
  for (auto it = menus.begin(); it != menus.end(); ++it) {
    if (it->number == number) {
      // AddMenuRecord keeps numbers unique, so one erase is enough; returning at once also avoids
      // the iterator that erase has invalidated.
      menus.erase(it);
      return true;
    }
  }
  return false;
}

// Drops every ~, paired or not: "~F~ile" becomes "File".
std::string WithoutHotKeyMarks(const std::string& host_text) {
  std::string plain;
  for (char c : host_text) {
    if (c != '~') plain.push_back(c);
  }
  return plain;
}

}  // namespace devhost
