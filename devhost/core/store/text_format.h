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

#include <functional>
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

// Takes each block as soon as its last line is read, so that a file's blocks
// are never all held at once. False from `take` (which then sets the error)
// stops the parse.
using BlockTaker = std::function<bool(Block& block)>;

// Line by line: Line() for each line (without its line feed), then Finish().
// Both return false at the first problem, the error set.
class BlockParser {
 public:
  BlockParser(const std::string& file, BlockTaker take, std::string* error);
  bool Line(std::string_view line);
  bool Finish();

 private:
  bool Fail(const std::string& what);
  bool Hand();

  const std::string& file_;
  BlockTaker take_;
  std::string* error_;
  int line_number_ = 0;
  bool open_ = false;  // a block is being read
  Block block_;
  // Entries of block_ in use: the others keep their strings' room for the
  // next block's entries.
  std::size_t used_ = 0;
};

bool ParseBlocks(std::string_view text, const std::string& file, const BlockTaker& take, std::string* error);

// The same, reading the file at `path` a part at a time. False when it
// cannot be read or is no regular file, a directory or a FIFO ("cannot read
// <path>").
bool ParseFileBlocks(const std::string& path, const std::string& file, const BlockTaker& take, std::string* error);

// One "key = value" line, the value quoted when it has to be.
std::string FormatEntry(std::string_view key, std::string_view value);

// The value as written in a file: plain when it reads back unchanged,
// otherwise quoted with escapes.
std::string FormatValue(std::string_view value);

}  // namespace devhost::store
