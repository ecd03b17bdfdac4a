/*
 * Stores import definitions as fixed-size binary files and interprets them. SaveDefinition and
 * LoadDefinition both go through DefinitionPath, which turns a name into a file path or rejects
 * it. ReadDefinition extracts the order file and directory, then compares all other bytes with a
 * standard record built from kWords, and DescribeDefinition prints the fields and ends with
 * ReadDefinition's verdict. The readers index the record without bounds checks and so need exactly
 * kDefinitionSize bytes, which LoadDefinition ensures.
 */
#include "devhost/core/import/definitions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "devhost/core/codepage.h"
#include "devhost/core/whole_file.h"

namespace devhost::import {
namespace {

constexpr std::size_t kOrderFileOffset = 20;
constexpr std::size_t kDirectoryMarkerOffset = 1375;
constexpr std::size_t kDirectoryOffset = 1377;
constexpr std::size_t kTextSize = 26;
constexpr std::size_t kFlagsOffset = 327;
// A bit in the low byte at 327. The directory counts as given when this bit is set or the word at
// 1375 is not 0.
constexpr unsigned kDirectoryFlag = 0x20;
constexpr std::size_t kSwitchOffset = 333;
constexpr std::size_t kSwitchCount = 42;
constexpr std::size_t kByteFieldsFirst = 548;
constexpr std::size_t kByteFieldsLast = 594;

// A 16-bit field, low byte first: its position in the record and the value the standard definition
// holds there.
struct Word {
  std::size_t offset;
  unsigned standard;
};
// The 16-bit fields and their standard values (the switches apart).
constexpr Word kWords[] = {{288, 3}, {290, 1}, {292, 5}, {294, 3},     {296, 1}, {298, 1}, {300, 1},  {302, 0},
                           {304, 0}, {306, 0}, {325, 5}, {327, 0x101}, {443, 0}, {445, 0}, {1373, 0}, {1375, 0}};

// Low byte first: 5 at offset 292 and 0 at 293 give 5. The byte at offset + 1 must lie inside the
// record.
unsigned WordAt(const DefinitionBytes& bytes, std::size_t offset) { return bytes[offset] | (bytes[offset + 1] << 8); }

// Stops at the first zero byte or after 25 characters, so a field without a terminator does not
// run into the next one: the order file is read from bytes 20 to 44 at most.
std::string TextAt(const DefinitionBytes& bytes, std::size_t offset) {
  std::string text;
  for (std::size_t i = offset; i < offset + kTextSize - 1 && bytes[i] != 0; ++i) text.push_back(char(bytes[i]));
  return text;
}

// Bytes outside kWords and the first switch stay zero. The entry {327, 0x101} sets both byte 327
// and byte 328 to 1.
DefinitionBytes StandardBytes() {
  DefinitionBytes bytes(kDefinitionSize, 0);
  for (const Word& word : kWords) {
    bytes[word.offset] = static_cast<unsigned char>(word.standard & 0xFF);
    bytes[word.offset + 1] = static_cast<unsigned char>(word.standard >> 8);
  }
  bytes[kSwitchOffset] = 1;
  return bytes;
}

// Bytes the reading of the order file does not depend on.
bool IsWhereField(std::size_t offset) {
  return (offset >= kOrderFileOffset && offset < kOrderFileOffset + kTextSize) ||
         (offset >= kDirectoryMarkerOffset && offset < kDirectoryOffset + kTextSize);
}

std::string Readable(const std::string& host_text) { return "\"" + ConvertText(host_text, kMazovia, kUtf8) + "\""; }

}  // namespace

// Path separators are refused like all characters outside the list, and so is a leading dot: "..",
// ".x" and "a/b" yield an empty path, which callers must treat as a rejected name.
std::string DefinitionPath(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return "";
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) return "";
  }
  return std::string(kDefinitionDirectory) + "/" + name + ".def";
}

// The length is not passed, so `bytes` must point to at least kDefinitionSize readable bytes.
bool SaveDefinition(const std::string& name, const unsigned char* bytes, std::string* error) {
  const std::string path = DefinitionPath(name);
  if (path.empty()) {
    *error = "\"" + name + "\" is not a definition name (letters, digits, _ - . only)";
    return false;
  }
  std::error_code ignored;
  // An error here is not reported; the result of the save rests on the write that follows.
  std::filesystem::create_directories(kDefinitionDirectory, ignored);
  return WriteWholeFile(path, std::string(reinterpret_cast<const char*>(bytes), kDefinitionSize), error);
}

std::optional<DefinitionBytes> LoadDefinition(const std::string& name, std::string* error) {
  const std::string path = DefinitionPath(name);
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    *error = "no import definition \"" + name + "\" has been saved (" + (path.empty() ? name : path) + ")";
    return std::nullopt;
  }
  DefinitionBytes bytes((std::istreambuf_iterator<char>(in)), {});
  // A file of any other size must stop here, since WordAt, TextAt and the comparison loops index
  // up to byte 1632 unchecked.
  if (bytes.size() != kDefinitionSize) {
    *error = path + " holds " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(kDefinitionSize);
    return std::nullopt;
  }
  return bytes;
}

std::string DescribeDefinition(const DefinitionBytes& bytes) {
  std::string out;
  char line[160];
  out += "order file (20): " + Readable(TextAt(bytes, kOrderFileOffset)) + "\n";
  out += "directory (1377): " + Readable(TextAt(bytes, kDirectoryOffset)) + "\n";
  for (const Word& word : kWords) {
    const unsigned value = WordAt(bytes, word.offset);
    std::snprintf(line, sizeof line, "%zu: %u (0x%X)%s\n", word.offset, value, value,
                  value == word.standard ? "" : "  -- standard: differs");
    out += line;
  }
  std::string switches;
  for (std::size_t k = 0; k < kSwitchCount; ++k) {
    // Switch k is the word at 333 + 2k, so switch 3 is at 339. The value 1 prints as the bare
    // index, any other non-zero value as index=value.
    const unsigned value = WordAt(bytes, kSwitchOffset + 2 * k);
    if (value != 0) switches += " " + std::to_string(k) + (value == 1 ? "" : "=" + std::to_string(value));
  }
  out += "switches set (333 + 2k, k):" + (switches.empty() ? std::string(" none") : switches) + "\n";
  std::string set_bytes;
  for (std::size_t at = kByteFieldsFirst; at <= kByteFieldsLast; ++at) {
    if (bytes[at] != 0) set_bytes += " " + std::to_string(at) + "=" + std::to_string(bytes[at]);
  }
  out += "bytes 548 to 594 set:" + (set_bytes.empty() ? std::string(" none") : set_bytes) + "\n";
  std::string others;
  for (std::size_t at = 0; at < kDefinitionSize; ++at) {
    // Skips the positions the lines above already cover, so that only bytes without a known place
    // are listed.
    bool named = IsWhereField(at) || (at >= kSwitchOffset && at < kSwitchOffset + 2 * kSwitchCount) ||
                 (at >= kByteFieldsFirst && at <= kByteFieldsLast);
    for (const Word& word : kWords) named = named || at == word.offset || at == word.offset + 1;
    if (!named && bytes[at] != 0) others += " " + std::to_string(at) + "=" + std::to_string(bytes[at]);
  }
  out += "other bytes not 0:" + (others.empty() ? std::string(" none") : others) + "\n";
  const DefinitionReading reading = ReadDefinition(bytes);
  out += reading.refusal.empty() ? "the development host can import with it\n"
                                 : "the development host cannot import with it: " + reading.refusal + "\n";
  return out;
}

DefinitionReading ReadDefinition(const DefinitionBytes& bytes) {
  DefinitionReading reading;
  reading.order_file = TextAt(bytes, kOrderFileOffset);
  const bool has_directory = WordAt(bytes, kDirectoryMarkerOffset) != 0 || (bytes[kFlagsOffset] & kDirectoryFlag);
  // Without either marker the text at 1377 is ignored, and the directory stays empty.
  if (has_directory) reading.directory = TextAt(bytes, kDirectoryOffset);
  const DefinitionBytes standard = StandardBytes();
  for (std::size_t at = 0; at < kDefinitionSize; ++at) {
    if (IsWhereField(at)) continue;
    unsigned have = bytes[at];
    // The directory bit is masked out before the comparison, so 0x21 matches the standard 0x01
    // while any other changed bit still refuses the definition.
    if (at == kFlagsOffset) have &= ~kDirectoryFlag;
    if (have != standard[at]) {
      reading.refusal = "byte " + std::to_string(at) + " is " + std::to_string(bytes[at]) +
                        " where the standard definition has " + std::to_string(standard[at]) +
                        ": only the standard format of the order file is read here";
      // The first differing byte decides the refusal; the order file and directory read so far are
      // still returned with it.
      return reading;
    }
  }
  if (reading.order_file.empty() && reading.directory.empty()) reading.refusal = "the definition names no order file";
  return reading;
}

}  // namespace devhost::import
