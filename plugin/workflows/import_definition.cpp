// The import definition by installation profile: the standard definition,
// then every row of the table that names the profile, then the fields an
// installation supplies.
#include "workflows/import_definition.h"

#include <array>
#include <cstring>
#include <span>

#include "config/ini_access.h"
#include "config/installation_data.h"
#include "frame/profile_rules.h"

namespace shoplink::workflows {
namespace {

using catalog::Contains;
using catalog::kProfiles;
using catalog::ProfileList;

constexpr std::size_t kOrderFileOffset = 20;
constexpr std::size_t kDirectoryOffset = 1377;
constexpr std::size_t kSwitchOffset = 333;
// With 42 switches this is 333 + 2 * 41 = 415, so the switches start at the odd offsets 333 to
// 415.
constexpr std::size_t kLastSwitchOffset = kSwitchOffset + 2 * (kImportSwitchCount - 1);
constexpr std::size_t kByteFieldsFirst = 548;
constexpr std::size_t kByteFieldsLast = 594;
// Profiles above this one take the standard definition.
constexpr int kLastProfileWithOwnDefinition = 232;

// One value set at every field from `first` to `last` (word fields step 2).
struct Change {
  std::uint16_t first;
  // Inclusive, and the offset where the last value starts: AllSwitches has 415 here and still
  // writes byte 416.
  std::uint16_t last;
  std::uint8_t width;  // 1 or 2 bytes
  std::uint16_t value;
};

constexpr Change Word(std::uint16_t offset, std::uint16_t value) { return {offset, offset, 2, value}; }
// `k` counts from 0 and must stay below kImportSwitchCount to land on a switch: Switch(7, 1)
// writes the word at 333 + 14 = 347.
constexpr Change Switch(std::uint16_t k, std::uint16_t value) {
  return Word(static_cast<std::uint16_t>(kSwitchOffset + 2 * k), value);
}
constexpr Change AllSwitches(std::uint16_t value) { return {kSwitchOffset, kLastSwitchOffset, 2, value}; }
constexpr Change Bytes(std::uint16_t first, std::uint16_t last, std::uint8_t value) { return {first, last, 1, value}; }

// What the listed profiles have different from the standard definition; a field no change names
// keeps its standard value or zero. `changes` only refers to its array, so a row needs an array
// that lives as long as the table, like the constants above.
struct DefinitionRow {
  ProfileList profiles;
  std::span<const Change> changes;
  const char* order_file = nullptr;  // null: unchanged
  const char* directory = nullptr;
};

constexpr const char* kStandardOrderFile = "zamowienia.txt";
// Applied for every profile, before its own row, so a row need only name what differs. The entries
// with value 0 repeat what zeroing the record has already given.
constexpr Change kStandard[] = {
    Word(288, 3), Word(290, 1), Word(292, 5), Word(294, 3), Word(296, 1),     Word(298, 1), Word(300, 1),
    Word(302, 0), Word(304, 0), Word(306, 0), Word(325, 5), Word(327, 0x101), Switch(0, 1),
};

// Exactly 25 characters with the last backslash, the most the field holds; SetText would cut a
// longer path.
constexpr const char* kShoperDirectory = "D:\\TX9\\zamowienia_shoper\\";

constexpr Change k1[] = {Word(292, 0), Word(300, 0)};
constexpr Change k14[] = {Word(288, 32), Word(292, 0), Word(300, 0), Word(304, 2),
                          Word(306, 7),  Word(325, 4), Switch(7, 1)};
// Switch(0, 0) takes back the one switch that kStandard turns on.
constexpr Change k22[] = {Word(288, 5), Word(292, 0), Word(300, 0), Word(304, 2),
                          Word(306, 4), Switch(0, 0), Switch(4, 1)};
// 0x181 is the standard 0x101 with bit 0x80 added. The two byte ranges leave 551 and 552 at zero.
constexpr Change k34[] = {Word(288, 130), Word(290, 3),     Word(292, 1),       Word(298, 3),      Word(300, 0),
                          Word(325, 1),   Word(327, 0x181), Bytes(548, 550, 1), Bytes(553, 594, 1)};
constexpr Change k113[] = {Word(290, 2), Word(292, 2), Word(300, 0), Word(327, 0x121), Word(1375, 3)};
constexpr Change k193[] = {Word(298, 3), Word(327, 0x121), Word(1375, 3)};
constexpr Change kShoperOthers[] = {Word(327, 0x121), Word(1375, 3)};
constexpr Change k213[] = {Word(292, 0), Word(300, 0), AllSwitches(1)};
constexpr Change k231[] = {Word(290, 2), Word(300, 0), AllSwitches(1)};
constexpr Change k227[] = {Word(290, 2), Word(292, 2), Word(300, 0), Word(327, 0x121), Word(1375, 1)};
// Single fields known for profiles whose other fields come from the
// installation.
constexpr Change k67[] = {Word(294, 1)};
constexpr Change k98[] = {Word(294, 0), Word(1373, 1)};
constexpr Change kWord325Is4[] = {Word(325, 4)};
constexpr Change kWord325Is1[] = {Word(325, 1)};
constexpr Change kFlags327Is1[] = {Word(327, 0x001)};
constexpr Change k186[] = {Word(443, 1), Word(445, 1)};

// Each row that names the profile is applied, from top to bottom, so if a profile stood in two
// rows the lower one would win wherever both set the same field.
const DefinitionRow kRows[] = {
    {kProfiles<1>, k1},
    {kProfiles<14>, k14},
    {kProfiles<22>, k22, "h:\\tx9_sas\\zamowienia.txt"},
    {kProfiles<34>, k34},
    {kProfiles<113>, k113, nullptr, kShoperDirectory},
    {kProfiles<193>, k193, nullptr, kShoperDirectory},
    {kProfiles<194, 201, 211, 218>, kShoperOthers, nullptr, kShoperDirectory},
    {kProfiles<213>, k213},
    {kProfiles<231>, k231},
    {kProfiles<227>, k227},
    {kProfiles<67>, k67},
    {kProfiles<98>, k98},
    {kProfiles<69, 103>, kWord325Is4},
    {kProfiles<72>, kWord325Is1},
    {kProfiles<44, 117>, kFlags327Is1},
    {kProfiles<186>, k186},
};

unsigned char* RawBytes(ImportDefinition* definition) { return reinterpret_cast<unsigned char*>(definition); }

// Writes single bytes, low byte first, which gives the record's little-endian order and needs no
// alignment at odd offsets: 0x181 at 327 becomes 0x81 at 327 and 0x01 at 328. Offsets are taken as
// they come, so the tables must be right and ApplyItem checks an installation's range beforehand.
void Apply(ImportDefinition* definition, const Change& change) {
  unsigned char* bytes = RawBytes(definition);
  for (std::size_t at = change.first; at <= change.last; at += change.width) {
    bytes[at] = static_cast<unsigned char>(change.value & 0xFF);
    if (change.width == 2) bytes[at + 1] = static_cast<unsigned char>(change.value >> 8);
  }
}

// Zeroing first removes the tail of a longer earlier text and supplies the NUL, as at most 25
// characters are copied. A longer text is cut here, whereas ApplyItem refuses it.
void SetText(char (&field)[kImportTextSize], const char* text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text, sizeof field - 1);
}

// --- an installation's field list ---

enum class FieldKind { kNone, kWord, kByte, kText };

// Knows only offsets at which a field starts: 289, the second byte of a word, gives kNone, as does
// a gap such as 308. This decides what an installation may set, so a field added to the record
// must be added here too before a field list can name it.
FieldKind KindAt(std::size_t offset) {
  if (offset == kOrderFileOffset || offset == kDirectoryOffset) return FieldKind::kText;
  if (offset >= 288 && offset <= 306 && offset % 2 == 0) return FieldKind::kWord;
  if (offset >= kSwitchOffset && offset <= kLastSwitchOffset && offset % 2 == 1) return FieldKind::kWord;
  switch (offset) {
    case 325:
    case 327:
    case 443:
    case 445:
    case 1373:
    case 1375:
      return FieldKind::kWord;
    default:
      break;
  }
  if (offset >= kByteFieldsFirst && offset <= kByteFieldsLast) return FieldKind::kByte;
  return FieldKind::kNone;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// [begin, end) without blanks at either end.
void Trim(const char*& begin, const char*& end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
}

// A decimal number, or hexadecimal after "0x"; the whole of [begin, end).
bool ParseNumber(const char* begin, const char* end, unsigned long* out) {
  // Refuses items with a missing number, such as "=5", "288=" or "548-=1".
  if (begin == end) return false;
  unsigned base = 10;
  // A bare "0x" is too short for this branch and fails in the loop, where 'x' is no decimal digit.
  if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
    base = 16;
    begin += 2;
  }
  unsigned long value = 0;
  for (const char* p = begin; p < end; ++p) {
    unsigned digit;
    if (*p >= '0' && *p <= '9') {
      digit = static_cast<unsigned>(*p - '0');
    } else if (base == 16 && *p >= 'a' && *p <= 'f') {
      digit = static_cast<unsigned>(*p - 'a' + 10);
    } else if (base == 16 && *p >= 'A' && *p <= 'F') {
      digit = static_cast<unsigned>(*p - 'A' + 10);
    } else {
      return false;
    }
    value = value * base + digit;
    // Tested after each digit, so `value` never grows past 65535 * 16 + 15 and cannot wrap round
    // into the accepted range.
    if (value > 0xFFFF) return false;
  }
  *out = value;
  return true;
}

// Handles "offset=value" or "first-last=value"; "548-550=1" sets three bytes. Every check comes
// before the write, so a refused item has changed nothing.
bool ApplyItem(ImportDefinition* definition, const char* begin, const char* end) {
  // The first '=' divides the item, so a text value may itself contain '='.
  const char* equals = static_cast<const char*>(std::memchr(begin, '=', static_cast<std::size_t>(end - begin)));
  if (equals == nullptr) return false;
  const char* name_end = equals;
  const char* value_begin = equals + 1;
  const char* value_end = end;
  Trim(begin, name_end);
  Trim(value_begin, value_end);
  // Searched only in front of the '=', so that a '-' within a file name is not read as a range.
  const char* dash = static_cast<const char*>(std::memchr(begin, '-', static_cast<std::size_t>(name_end - begin)));
  unsigned long first = 0;
  unsigned long last = 0;
  if (dash == nullptr) {
    if (!ParseNumber(begin, name_end, &first)) return false;
    last = first;
  } else {
    const char* first_end = dash;
    const char* last_begin = dash + 1;
    Trim(begin, first_end);
    Trim(last_begin, name_end);
    if (!ParseNumber(begin, first_end, &first) || !ParseNumber(last_begin, name_end, &last)) return false;
  }
  const FieldKind kind = KindAt(first);
  if (kind == FieldKind::kNone || last < first || KindAt(last) != kind) return false;
  if (kind == FieldKind::kText) {
    const auto length = static_cast<std::size_t>(value_end - value_begin);
    // A text takes a single offset and at most 25 characters, which leaves room for the NUL. An
    // empty value is accepted and clears the text.
    if (first != last || length >= kImportTextSize) return false;
    unsigned char* field = RawBytes(definition) + first;
    std::memset(field, 0, kImportTextSize);
    std::memcpy(field, value_begin, length);
    return true;
  }
  unsigned long value = 0;
  if (!ParseNumber(value_begin, value_end, &value)) return false;
  const std::uint8_t width = kind == FieldKind::kWord ? 2 : 1;
  if (width == 1 && value > 0xFF) return false;
  // Every offset the range covers in steps of the field width must start a
  // field of the same kind: a range never writes half a field.
  for (unsigned long at = first; at <= last; at += width) {
    // Matching ends are not enough: "288-325=1" has a word at both, but the walk meets the gap at
    // 308 and the item is refused.
    if (KindAt(at) != kind) return false;
  }
  Apply(definition, {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last), width,
                     static_cast<std::uint16_t>(value)});
  return true;
}

}  // namespace

void FillBuiltInImportDefinition(ImportDefinition* definition, int profile) {
  std::memset(definition, 0, sizeof *definition);
  SetText(definition->order_file, kStandardOrderFile);
  for (const Change& change : kStandard) Apply(definition, change);
  // These profiles keep the standard definition, yet FillImportDefinition still applies an
  // installation's fields to them.
  if (profile < 0 || profile > kLastProfileWithOwnDefinition) return;
  for (const DefinitionRow& row : kRows) {
    if (!Contains(row.profiles, profile)) continue;
    for (const Change& change : row.changes) Apply(definition, change);
    if (row.order_file != nullptr) SetText(definition->order_file, row.order_file);
    if (row.directory != nullptr) SetText(definition->directory, row.directory);
  }
}

// Works on a copy that is written back only after the last item has passed, so one bad item drops
// the whole list. Items apply from left to right, and a later one overrides an earlier one on the
// same field.
bool ApplyImportDefinitionFields(ImportDefinition* definition, const char* fields) {
  ImportDefinition changed;
  std::memcpy(&changed, definition, sizeof changed);
  const char* p = fields;
  while (*p != '\0') {
    const char* end = std::strchr(p, ';');
    if (end == nullptr) end = p + std::strlen(p);
    const char* begin = p;
    const char* item_end = end;
    Trim(begin, item_end);
    // Blank items are skipped, so "288=5;;292=0;" is valid and an empty list succeeds without a
    // change.
    if (begin < item_end && !ApplyItem(&changed, begin, item_end)) return false;
    p = *end == ';' ? end + 1 : end;
  }
  std::memcpy(definition, &changed, sizeof changed);
  return true;
}

void FillImportDefinition(ImportDefinition* definition, int profile) {
  FillBuiltInImportDefinition(definition, profile);
  char fields[config::kIniValueMaximum + 1] = {};
  if (!config::ReadInstallationData(config::InstallationItem::kImportDefinitionFields, profile, fields)) return;
  // The result can be ignored: on false the built-in definition is still there untouched.
  ApplyImportDefinitionFields(definition, fields);
}

}  // namespace shoplink::workflows
