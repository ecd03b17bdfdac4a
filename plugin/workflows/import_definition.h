// The import definition the plug-in hands to the host's universal import
// before each order import: a packed record of 1633 bytes whose layout
// belongs to the host. The plug-in zeroes it and sets only the fields below;
// the host reads the order file with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shoplink::workflows {

inline constexpr const char* kImportDefinitionName = "ImportEwiklo";
inline constexpr std::size_t kImportDefinitionSize = 1633;
inline constexpr std::size_t kImportSwitchCount = 42;
// The two texts hold at most 25 characters and their NUL.
inline constexpr std::size_t kImportTextSize = 26;

#pragma pack(push, 1)
// 16-bit fields are little-endian and many stand at odd offsets. Their
// meaning is the host's; they are named after their offsets.
struct ImportDefinition {
  std::uint8_t head[20];
  char order_file[kImportTextSize];  // 20: the order file, relative to the working directory or a drive path
  std::uint8_t gap_46[242];
  std::uint16_t word_288;
  std::uint16_t word_290;
  std::uint16_t word_292;
  std::uint16_t word_294;
  std::uint16_t word_296;
  std::uint16_t word_298;
  std::uint16_t word_300;
  std::uint16_t word_302;
  std::uint16_t word_304;
  std::uint16_t word_306;
  std::uint8_t gap_308[17];
  std::uint16_t word_325;
  std::uint16_t flags_327;  // bit set
  std::uint8_t gap_329[4];
  std::uint16_t switches[kImportSwitchCount];  // 333 + 2k
  std::uint8_t gap_417[26];
  std::uint16_t word_443;
  std::uint16_t word_445;
  std::uint8_t gap_447[101];
  std::uint8_t bytes_548[47];  // 548 to 594
  std::uint8_t gap_595[778];
  std::uint16_t word_1373;
  std::uint16_t word_1375;
  char directory[kImportTextSize];  // 1377: the directory of the orders, for the profiles that name one
  std::uint8_t tail[230];
};
#pragma pack(pop)

static_assert(sizeof(ImportDefinition) == kImportDefinitionSize);
static_assert(offsetof(ImportDefinition, order_file) == 20);
static_assert(offsetof(ImportDefinition, word_288) == 288);
static_assert(offsetof(ImportDefinition, word_290) == 290);
static_assert(offsetof(ImportDefinition, word_292) == 292);
static_assert(offsetof(ImportDefinition, word_294) == 294);
static_assert(offsetof(ImportDefinition, word_296) == 296);
static_assert(offsetof(ImportDefinition, word_298) == 298);
static_assert(offsetof(ImportDefinition, word_300) == 300);
static_assert(offsetof(ImportDefinition, word_302) == 302);
static_assert(offsetof(ImportDefinition, word_304) == 304);
static_assert(offsetof(ImportDefinition, word_306) == 306);
static_assert(offsetof(ImportDefinition, word_325) == 325);
static_assert(offsetof(ImportDefinition, flags_327) == 327);
static_assert(offsetof(ImportDefinition, switches) == 333);
static_assert(offsetof(ImportDefinition, word_443) == 443);
static_assert(offsetof(ImportDefinition, word_445) == 445);
static_assert(offsetof(ImportDefinition, bytes_548) == 548);
static_assert(offsetof(ImportDefinition, bytes_548) + sizeof(ImportDefinition::bytes_548) == 595);
static_assert(offsetof(ImportDefinition, word_1373) == 1373);
static_assert(offsetof(ImportDefinition, word_1375) == 1375);
static_assert(offsetof(ImportDefinition, directory) == 1377);

// Zeroes `definition` and fills it for the installation profile: the
// profile's built-in definition (the standard one for a profile without its
// own, and for every profile above 232), then the fields the installation
// supplies for it as installation data ("ImportDefinition.<profile>",
// docs/settings.md). A supplied text that does not read as a whole is not
// used at all.
void FillImportDefinition(ImportDefinition* definition, int profile);

// The built-in part alone, without installation data.
void FillBuiltInImportDefinition(ImportDefinition* definition, int profile);

// Applies an installation's field list ("288=5; 292=0; 341=1; 20=a.txt")
// to `definition`. False, with `definition` unchanged, when an item names no
// field of the record or its value does not fit the field.
bool ApplyImportDefinitionFields(ImportDefinition* definition, const char* fields);

}  // namespace shoplink::workflows
