#include "devhost/core/store/text_format.h"

#include <cstdio>

namespace devhost::store {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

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
  if (!Trim(text.substr(i + 1)).empty()) {
    *problem = "text after the closing quote";
    return false;
  }
  return true;
}

}  // namespace

bool ParseBlocks(std::string_view text, const std::string& file, std::vector<Block>* blocks, std::string* error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line_number = 0;
  auto fail = [&](const std::string& what) {
    *error = file + ":" + std::to_string(line_number) + ": " + what;
    return false;
  };
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (trimmed.front() == '[') {
      if (trimmed.back() != ']') return fail("a section header ends with ']'");
      std::string_view inside = Trim(trimmed.substr(1, trimmed.size() - 2));
      std::size_t blank = inside.find_first_of(" \t");
      Block block;
      block.section = std::string(inside.substr(0, blank));
      if (blank != std::string_view::npos) block.argument = std::string(Trim(inside.substr(blank)));
      if (block.section.empty()) return fail("a section header names its section: [product]");
      block.line = line_number;
      blocks->push_back(std::move(block));
      continue;
    }
    std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return fail("expected \"key = value\", a [section] or a # comment");
    if (blocks->empty()) return fail("\"key = value\" before the first [section]");
    Entry entry;
    entry.key = std::string(Trim(trimmed.substr(0, equals)));
    entry.line = line_number;
    if (entry.key.empty()) return fail("a key is missing before '='");
    std::string_view value = Trim(trimmed.substr(equals + 1));
    if (!value.empty() && value.front() == '"') {
      std::string problem;
      if (!ParseQuoted(value, &entry.value, &problem)) return fail(problem);
    } else {
      entry.value = std::string(value);
    }
    blocks->back().entries.push_back(std::move(entry));
  }
  return true;
}

std::string FormatValue(std::string_view value) {
  bool quote = value.empty() || IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"';
  for (char c : value) {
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

std::string FormatEntry(std::string_view key, std::string_view value) {
  return std::string(key) + " = " + FormatValue(value) + "\n";
}

}  // namespace devhost::store
