/*
 * Wraps the host's single INI call in typed reads and writes, where a host result of 0 counts as
 * success. Text passes through one shared scratch buffer, so a result has to be copied out before
 * the next read overwrites it.
 */
#include "config/ini_access.h"

#include <cstring>

#include "frame/host_api.h"

namespace shoplink::config {
namespace {

// One scratch buffer: the host calls the plug-in on one thread.
char scratch[kIniValueMaximum + 1];

}  // namespace

bool ReadIniText(const char* file, std::int32_t mode, const char* section, const char* key, std::span<char> field) {
  std::memset(scratch, 0, sizeof scratch);
  if (host::IniValue(file, mode, section, key, "%s", scratch) != 0) return false;
  scratch[kIniValueMaximum] = '\0';
  // An empty span has no room even for a terminator; the read itself has already answered whether
  // the key is there, which is what IniKeyPresent asks.
  if (field.empty()) return true;
  std::size_t length = std::strlen(scratch);
  // One byte is kept for the terminator: a 10-byte field takes at most 9 characters.
  if (length >= field.size()) length = field.size() - 1;
  std::memcpy(field.data(), scratch, length);
  field[length] = '\0';
  return true;
}

bool ReadIniNumber(const char* file, std::int32_t mode, const char* section, const char* key, std::int16_t* field) {
  // Zeroed at full width, so a host that writes two bytes leaves the rest defined. If four bytes
  // arrive holding 70000, the low half gives 4464.
  std::int32_t cell = 0;
  if (host::IniValue(file, mode, section, key, "%d", &cell) != 0) return false;
  std::uint16_t low_bits;
  std::memcpy(&low_bits, &cell, sizeof low_bits);  // the first two bytes: both targets are little-endian
  *field = static_cast<std::int16_t>(low_bits);
  return true;
}

bool IniKeyPresent(const char* file, std::int32_t mode, const char* section, const char* key) {
  return ReadIniText(file, mode, section, key, std::span<char>());
}

std::int32_t WriteIniText(const char* file, std::int32_t mode, const char* section, const char* key,
                          const char* value) {
  return host::IniValue(file, mode, section, key, "%s", value);
}

std::int32_t WriteIniNumber(const char* file, std::int32_t mode, const char* section, const char* key,
                            std::int32_t value) {
  return host::IniValue(file, mode, section, key, "%d", value);
}

}  // namespace shoplink::config
