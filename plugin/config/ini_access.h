// Reading and writing single INI values through the host, into fixed fields.
//
// The host's "%s" read has no size: a value is read into a scratch buffer of
// kIniValueMaximum + 1 bytes and copied into the field, cut at the field's
// capacity, so a longer value never reaches the next field. A "%d" value is
// read into a zeroed 32-bit cell of which only the low 16 bits are taken, so
// a field never receives more than 16 bits whether the host writes two bytes
// or four. (The development host writes two and fails the read of a value
// outside -32768..32767.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace shoplink::config {

// The longest INI text the plug-in takes in: the development host's own
// limit (longer values are cut there).
inline constexpr std::size_t kIniValueMaximum = 4095;

// A read/write pair of IniValue modes: 1 and 2, or the host's second pair 8
// and 9.
struct IniModes {
  std::int32_t read;
  std::int32_t write;
};
inline constexpr IniModes kModes12{1, 2};
inline constexpr IniModes kModes89{8, 9};

// True when the host read the value; the field then holds it, cut at its
// capacity. On a failed read the field is left as it was.
bool ReadIniText(const char* file, std::int32_t mode, const char* section, const char* key, std::span<char> field);

// True when the host read the value; `*field` then holds it. A failed read
// leaves `*field` as it was.
bool ReadIniNumber(const char* file, std::int32_t mode, const char* section, const char* key, std::int16_t* field);

// True when `key` has a line in the section, whatever its value. The host's
// "%d" read fails alike for a missing key and for a value it cannot read
// ("abc", 70000); a "%s" read tells them apart. A number setting gets its
// default written back only when its key is missing, so that what the user
// typed is never overwritten.
bool IniKeyPresent(const char* file, std::int32_t mode, const char* section, const char* key);

// Writes a value; the host's result is returned, a failure is not reported.
std::int32_t WriteIniText(const char* file, std::int32_t mode, const char* section, const char* key, const char* value);
std::int32_t WriteIniNumber(const char* file, std::int32_t mode, const char* section, const char* key,
                            std::int32_t value);

}  // namespace shoplink::config
