// The text form of every store file: records as blocks of "key = value"
// lines under a "[section]" header (docs/store.md).
//
//   # a comment (a line whose first non-blank character is '#')
//   [product]
//   symbol = KAW-001
//   name = "  a value with blanks kept, \"quotes\", \t or \x07"
//
// A plain value runs to the end of the line without its surrounding blanks.
// A value that starts with a double quote runs to the closing quote and
// knows the escapes \" \\ \n \r \t and \xHH (HH below 80: ASCII and control
// characters). Files are UTF-8; a byte order mark is skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devhost::store {

struct Entry {
  std::string key;
  std::string value;
  int line = 0;
};

struct Block {
  std::string section;   // "dictionary" of "[dictionary 83]"
  std::string argument;  // "83" of "[dictionary 83]"; empty when none
  int line = 0;
  std::vector<Entry> entries;
};

// Parses a whole file. On a line that is none of the forms above: false,
// with "<file>:<line>: <what>" in `error`.
bool ParseBlocks(std::string_view text, const std::string& file, std::vector<Block>* blocks, std::string* error);

// One "key = value" line, the value quoted when it has to be.
std::string FormatEntry(std::string_view key, std::string_view value);

// The value as written in a file: plain when it reads back unchanged,
// otherwise quoted with escapes.
std::string FormatValue(std::string_view value);

}  // namespace devhost::store
