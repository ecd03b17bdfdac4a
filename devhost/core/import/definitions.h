// The host's import definitions: records of 1633 bytes that a plug-in saves
// by name and the universal import reads. Each is kept byte for byte in the
// installation folder as "definitions/<name>.def" (docs/orders.md).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace devhost::import {

inline constexpr std::size_t kDefinitionSize = 1633;
inline constexpr const char* kDefinitionDirectory = "definitions";

using DefinitionBytes = std::vector<unsigned char>;

// The file of a definition name, relative to the working directory; empty
// when the name is not a plain file name (letters, digits, "_", "-", ".",
// not starting with "."; at most 64 characters).
std::string DefinitionPath(const std::string& name);

// Writes the definition's file anew. False with a reason.
bool SaveDefinition(const std::string& name, const unsigned char* bytes, std::string* error);

// The saved definition; nothing when it was never saved or its file is not
// a definition (then `error` says why).
std::optional<DefinitionBytes> LoadDefinition(const std::string& name, std::string* error);

// The fields of a definition as readable lines: the order file, the
// directory, every 16-bit field, the switches and bytes that are set, and
// any other byte that is not 0.
std::string DescribeDefinition(const DefinitionBytes& bytes);

// What the universal import reads from a definition.
struct DefinitionReading {
  std::string order_file;  // host text as saved
  std::string directory;   // host text; empty unless the definition names one
  // Empty when the development host can serve the definition; else why not.
  std::string refusal;
};

// The development host reads order files in the standard definition's
// format only: every field but the order file, the directory and the
// directory's two markers (field 1375 and bit 0x20 of field 327) must hold
// the standard value.
DefinitionReading ReadDefinition(const DefinitionBytes& bytes);

}  // namespace devhost::import
