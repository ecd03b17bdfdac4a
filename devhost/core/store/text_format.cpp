/*
 * Reads text made of [section] headers and "key = value" lines into blocks, and formats entries so
 * that they can be read back. BlockParser takes one line at a time and hands a block to the taker
 * only when the next header or Finish shows that it is complete, so Finish has to follow the last
 * line. ParseBlocks feeds it from memory and ParseFileBlocks from a file; a false from the parser
 * or the taker stops the reading. The parser refills one block for successive sections, so a taker
 * that wants to keep it must copy or move it.
 */
#include "devhost/core/store/text_format.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace devhost::store {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Lines are split at the newline alone, so the carriage return of a CRLF ending is trimmed here.
bool IsBlankOrCarriageReturn(char c) { return IsBlank(c) || c == '\r'; }

std::string_view TrimFront(std::string_view text) {
  while (!text.empty() && IsBlankOrCarriageReturn(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimBack(std::string_view text) {
  while (!text.empty() && IsBlankOrCarriageReturn(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) { return TrimBack(TrimFront(text)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The quoted value that starts `text` (at its opening quote).
bool ParseQuoted(std::string_view text, std::string* value, std::string* problem) {
  value->clear();
  std::size_t i = 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    char c = text[i];
    if (c != '\\') {
      value->push_back(c);
      continue;
    }
    // A backslash at the very end leaves i at the size, which is reported below as a missing
    // closing quote.
    if (++i >= text.size()) break;
    switch (text[i]) {
      case '"':
        value->push_back('"');
        break;
      case '\\':
        value->push_back('\\');
        break;
      case 'n':
        value->push_back('\n');
        break;
      case 'r':
        value->push_back('\r');
        break;
      case 't':
        value->push_back('\t');
        break;
      case 'x': {
        int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        // Digits beyond the end count as -1 and are refused too. For \x1F, high is 1 and low is
        // 15, giving 31.
        if (high < 0 || low < 0 || high > 7) {
          *problem = "\\x takes two hexadecimal digits from 00 to 7F";
          return false;
        }
        value->push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      default:
        *problem = std::string("unknown escape \\") + text[i];
        return false;
    }
  }
  if (i >= text.size()) {
    *problem = "the quoted value has no closing quote";
    return false;
  }
  // Only blanks may follow the closing quote, so a # comment behind a quoted value is an error.
  if (!Trim(text.substr(i + 1)).empty()) {
    *problem = "text after the closing quote";
    return false;
  }
  return true;
}

}  // namespace

BlockParser::BlockParser(const std::string& file, BlockTaker take, std::string* error)
    : file_(file), take_(std::move(take)), error_(error) {}

// Gives messages the form "products.txt:12: ..." and returns false, so that callers can return its
// result directly.
bool BlockParser::Fail(const std::string& what) {
  *error_ = file_ + ":" + std::to_string(line_number_) + ": " + what;
  return false;
}

bool BlockParser::Hand() {
  if (!open_) return true;
  open_ = false;
  // Entries are reused between blocks; this drops those left from a longer block before it.
  block_.entries.resize(used_);
  return take_(block_);
}

bool BlockParser::Line(std::string_view line) {
  // The line is counted before anything can skip it, so blank and comment lines keep the numbers
  // right. A UTF-8 byte order mark is dropped from the first line only.
  if (++line_number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return true;
  if (trimmed.front() == '[') {
    // This also refuses a lone "[", so the line has at least two characters when both brackets are
    // cut off.
    if (trimmed.back() != ']') return Fail("a section header ends with ']'");
    std::string_view inside = Trim(trimmed.substr(1, trimmed.size() - 2));
    // "[table 7]" gives the section "table" and the argument "7". Without a blank the whole inside
    // is the section and the argument stays empty.
    std::size_t blank = inside.find_first_of(" \t");
    if (inside.substr(0, blank).empty()) return Fail("a section header names its section: [product]");
    // The finished block has to go out before its fields are overwritten for the new section.
    if (!Hand()) return false;
    block_.section.assign(inside.substr(0, blank));
    block_.argument.clear();
    if (blank != std::string_view::npos) block_.argument.assign(Trim(inside.substr(blank)));
    block_.line = line_number_;
    used_ = 0;
    open_ = true;
    return true;
  }
  // The first '=' splits the line, so a value may contain further ones.
  std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return Fail("expected \"key = value\", a [section] or a # comment");
  if (!open_) return Fail("\"key = value\" before the first [section]");
  // The line is trimmed already: the key has only its end, the value only
  // its start to trim.
  std::string_view key = TrimBack(trimmed.substr(0, equals));
  if (key.empty()) return Fail("a key is missing before '='");
  // A slot from an earlier block is used again when there is one. Its old key, line and value are
  // all overwritten below.
  if (used_ == block_.entries.size()) block_.entries.emplace_back();
  Entry& entry = block_.entries[used_++];
  entry.key.assign(key);
  entry.line = line_number_;
  std::string_view value = TrimFront(trimmed.substr(equals + 1));
  if (!value.empty() && value.front() == '"') {
    std::string problem;
    if (!ParseQuoted(value, &entry.value, &problem)) return Fail(problem);
  } else {
    entry.value.assign(value);
  }
  return true;
}

bool BlockParser::Finish() { return Hand(); }

bool ParseBlocks(std::string_view text, const std::string& file, const BlockTaker& take, std::string* error) {
  BlockParser parser(file, take, error);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (!parser.Line(text.substr(0, end))) return false;
    // The last line needs no newline, and a newline at the end of the text adds no empty line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return parser.Finish();
}

bool ParseBlocks(std::string_view text, const std::string& file, std::vector<Block>* blocks, std::string* error) {
  return ParseBlocks(
      text, file,
      [blocks](Block& block) {
        blocks->push_back(std::move(block));
        return true;
      },
      error);
}

bool ParseFileBlocks(const std::string& path, const std::string& file, const BlockTaker& take, std::string* error) {
  // A directory or a FIFO of a store file's name is no file to read (a FIFO
  // would wait for a writer).
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    *error = "cannot read " + path;
    return false;
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    *error = "cannot read " + path;
    return false;
  }
  BlockParser parser(file, take, error);
  // Read straight into one buffer: the unfinished last line of a part moves
  // to its front, and the next part is read behind it.
  // Small enough that a part is still in the processor's cache when its
  // lines are read.
  constexpr std::size_t kPart = 1 << 17;
  std::vector<char> buffer(kPart);
  std::size_t kept = 0;
  bool ok = true;
  for (;;) {
    // At least half a part stays free, so a line longer than the buffer makes it grow. With 70000
    // bytes kept of 131072, it doubles to 262144. The request to fread is thus never zero, and a
    // result of 0 means end of file or an error.
    if (buffer.size() - kept < kPart / 2) buffer.resize(buffer.size() * 2);
    const std::size_t read = std::fread(buffer.data() + kept, 1, buffer.size() - kept, in);
    if (read == 0) break;
    const char* start = buffer.data();
    const char* end = start + kept + read;
    const char* line = start;
    for (const char* feed; ok && (feed = static_cast<const char*>(std::memchr(line, '\n', end - line))) != nullptr;
         line = feed + 1) {
      ok = parser.Line(std::string_view(line, feed - line));
    }
    if (!ok) break;
    // When the part holds no newline, line is still at the start and everything read is kept.
    kept = end - line;
    std::memmove(buffer.data(), line, kept);
  }
  // The error flag has to be read before fclose ends the stream.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (!ok) return false;
  if (failed) {
    *error = "cannot read " + path;
    return false;
  }
  // What is left is a last line without a newline.
  if (kept != 0 && !parser.Line(std::string_view(buffer.data(), kept))) return false;
  return parser.Finish();
}

std::string FormatValue(std::string_view value) {
  // These values would change when read back bare: outer blanks would be trimmed and a leading
  // quote taken as an opening one. A quote or backslash further in needs no quoting, since escapes
  // count only inside quotes: a"b is written as it is.
  bool quote = value.empty() || IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"';
  for (char c : value) {
    // The cast keeps UTF-8 bytes from looking negative, and so below 0x20, where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) quote = true;
  }
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          // Holds a backslash, x, two digits and the NUL. The bytes that get here are at most 7F,
          // the highest ParseQuoted accepts.
          char escape[5];
          std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

// The key is written without escapes, so it reads back only if it has no '=' or line break and
// does not start with '[' or '#'.
std::string FormatEntry(std::string_view key, std::string_view value) {
  return std::string(key) + " = " + FormatValue(value) + "\n";
}

}  // namespace devhost::store
