#include "devhost/core/ini_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "devhost/core/whole_file.h"

namespace devhost {
namespace {

// One line of the file and its own line end ("\r\n", "\n" or none for the
// last line).
struct Line {
  std::string text;
  std::string end;
};

bool ReadLines(const std::string& path, std::vector<Line>* lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t newline = all.find('\n', start);
    Line line;
    if (newline == std::string::npos) {
      line.text = all.substr(start);
      start = all.size();
    } else {
      line.text = all.substr(start, newline - start);
      line.end = "\n";
      start = newline + 1;
    }
    if (!line.text.empty() && line.text.back() == '\r') {
      line.text.pop_back();
      line.end.insert(line.end.begin(), '\r');
    }
    lines->push_back(std::move(line));
  }
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// What one line is: a section header, a key, or anything else (comments,
// blank lines, lines without '=').
struct Parsed {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string name;
  std::string value;
};

Parsed Parse(const std::string& text) {
  Parsed parsed;
  std::string line = Trimmed(text);
  if (line.empty() || line[0] == ';') return parsed;
  if (line[0] == '[') {
    std::size_t close = line.find(']');
    if (close == std::string::npos) return parsed;
    parsed.kind = Parsed::kSection;
    parsed.name = Trimmed(line.substr(1, close - 1));
    return parsed;
  }
  std::size_t equals = line.find('=');
  if (equals == std::string::npos) return parsed;
  parsed.kind = Parsed::kKey;
  parsed.name = Trimmed(line.substr(0, equals));
  parsed.value = Trimmed(line.substr(equals + 1));
  // A value in double quotes is read without them, as Windows does.
  if (parsed.value.size() >= 2 && parsed.value.front() == '"' && parsed.value.back() == '"') {
    parsed.value = parsed.value.substr(1, parsed.value.size() - 2);
  }
  return parsed;
}

// Where a section lies: its header line, and one past its last line.
struct SectionSpan {
  std::size_t header;
  std::size_t end;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, const std::string& section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Parsed parsed = Parse(lines[i].text);
    if (parsed.kind != Parsed::kSection || !SameName(parsed.name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && Parse(lines[end].text).kind != Parsed::kSection) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionSpan span, const std::string& key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    Parsed parsed = Parse(lines[i].text);
    if (parsed.kind == Parsed::kKey && SameName(parsed.name, key)) return i;
  }
  return std::nullopt;
}

// The file is replaced whole, so that a failed write never leaves half a
// file.
bool WriteLines(const std::string& path, const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) text += line.text + line.end;
  std::string error;
  return WriteWholeFile(path, text, &error);
}

}  // namespace

std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section, const std::string& key) {
  std::vector<Line> lines;
  if (!ReadLines(path, &lines)) return std::nullopt;
  std::optional<SectionSpan> span = FindSection(lines, section);
  if (!span) return std::nullopt;
  std::optional<std::size_t> at = FindKey(lines, *span, key);
  if (!at) return std::nullopt;
  return Parse(lines[*at].text).value;
}

bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  std::vector<Line> lines;
  ReadLines(path, &lines);  // a missing file starts empty
  std::string line_end = "\r\n";
  for (const Line& line : lines) {
    if (!line.end.empty()) {
      line_end = line.end;
      break;
    }
  }
  if (!lines.empty() && lines.back().end.empty()) lines.back().end = line_end;

  std::optional<SectionSpan> span = FindSection(lines, section);
  if (!span) {
    lines.push_back({"[" + section + "]", line_end});
    lines.push_back({key + "=" + value, line_end});
    return WriteLines(path, lines);
  }
  if (std::optional<std::size_t> at = FindKey(lines, *span, key)) {
    lines[*at].text = Parse(lines[*at].text).name + "=" + value;
    return WriteLines(path, lines);
  }
  // After the section's last non-blank line, so that a blank line that
  // separates it from the next section stays where it is.
  std::size_t insert = span->end;
  while (insert > span->header + 1 && Trimmed(lines[insert - 1].text).empty()) --insert;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), Line{key + "=" + value, line_end});
  return WriteLines(path, lines);
}

}  // namespace devhost
