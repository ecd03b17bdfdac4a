#include "devhost/core/ini_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "devhost/core/whole_file.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace devhost {
namespace {

// One line of the file and its own line end ("\r\n", "\n", "\r" or none
// for the last line).
struct Line {
  std::string text;
  std::string end;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file as lines. Editors on Windows may put a UTF-8 byte order mark in
// front and end lines in CR LF, LF or a lone CR; the host takes each of
// them as a line end, and the mark as no part of the first line.
struct IniText {
  std::string mark;  // the byte order mark, kept for writing back
  std::vector<Line> lines;
};

enum class ReadResult { kRead, kMissing, kUnreadable };

// Hands each line of `text` (after a byte order mark, which it reports) to
// `take` with its line end.
template <typename Take>
void SplitLines(std::string_view text, std::string* mark, Take take) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    *mark = kByteOrderMark;
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      take(text, std::string_view());
      return;
    }
    std::size_t length = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    take(text.substr(0, end), text.substr(end, length));
    text.remove_prefix(end + length);
  }
}

ReadResult ReadText(const std::string& path, std::string* all) {
  if (ReadWholeFile(path.c_str(), all)) return ReadResult::kRead;
  std::error_code code;
  return std::filesystem::exists(std::filesystem::symlink_status(path, code)) ? ReadResult::kUnreadable
                                                                              : ReadResult::kMissing;
}

#if !defined(_WIN32)
// The INI files lately read, each kept open. A value is read from the bytes
// the file holds at that moment, every time: its name is looked up first,
// and the descriptor kept is used only while the name still names that
// very file (the same device and inode, which cannot be given to another
// file while the descriptor holds it) with the same owner, mode and change
// time; a file written anew by the host is another inode. So a rewrite is
// never missed, and a value costs a lookup and one read instead of a lookup,
// an open, a look at the open file, a read and a close. Host calls come
// from one thread.
class HeldIniFiles {
 public:
  HeldIniFiles() = default;
  HeldIniFiles(const HeldIniFiles&) = delete;
  HeldIniFiles& operator=(const HeldIniFiles&) = delete;
  ~HeldIniFiles() {
    for (const Held& held : held_) ::close(held.file);
  }

  // As ReadText; false when the file is to be read the ordinary way (it is
  // missing, not a regular file, or could not be read here).
  bool Read(const std::string& path, std::string* all) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    Held* held = Find(path);
    if (held != nullptr && !Same(held->status, named)) {
      Drop(held);
      held = nullptr;
    }
    if (held == nullptr) held = Open(path, named);
    if (held == nullptr) return false;
    if (ReadWholeOpenFile(held->file, static_cast<std::size_t>(named.st_size), all)) return true;
    Drop(held);
    return false;
  }

 private:
  struct Held {
    std::string path;
    int file;
    struct stat status;
  };

  static bool Same(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_uid == b.st_uid &&
           a.st_gid == b.st_gid && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  }

  Held* Find(const std::string& path) {
    for (Held& held : held_) {
      if (held.path == path) return &held;
    }
    return nullptr;
  }

  void Drop(Held* held) {
    ::close(held->file);
    held_.erase(held_.begin() + (held - held_.data()));
  }

  // Opened without waiting, and kept only when it is the file the name named.
  Held* Open(const std::string& path, const struct stat& named) {
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return nullptr;
    struct stat opened {};
    if (::fstat(file, &opened) != 0 || !Same(opened, named)) {
      ::close(file);
      return nullptr;
    }
    if (held_.size() == kKept) Drop(&held_.front());
    held_.push_back({path, file, opened});
    return &held_.back();
  }

  static constexpr std::size_t kKept = 4;
  std::vector<Held> held_;
};

HeldIniFiles& HeldFiles() {
  static HeldIniFiles files;
  return files;
}
#endif

// Every value read is read from the file afresh.
ReadResult ReadValueText(const std::string& path, std::string* all) {
#if !defined(_WIN32)
  if (HeldFiles().Read(path, all)) return ReadResult::kRead;
#endif
  return ReadText(path, all);
}

ReadResult ReadLines(const std::string& path, IniText* ini) {
  std::string all;
  const ReadResult result = ReadText(path, &all);
  if (result != ReadResult::kRead) return result;
  SplitLines(all, &ini->mark, [&](std::string_view text, std::string_view end) {
    ini->lines.push_back({std::string(text), std::string(end)});
  });
  return ReadResult::kRead;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// What one line is: a section header, a key, or anything else (comments,
// blank lines, lines without '='). The texts are views into the line.
struct Parsed {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view name;
  std::string_view value;
};

Parsed Parse(std::string_view text) {
  Parsed parsed;
  std::string_view line = Trimmed(text);
  if (line.empty() || line[0] == ';') return parsed;
  if (line[0] == '[') {
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return parsed;
    parsed.kind = Parsed::kSection;
    parsed.name = Trimmed(line.substr(1, close - 1));
    return parsed;
  }
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return parsed;
  parsed.kind = Parsed::kKey;
  parsed.name = Trimmed(line.substr(0, equals));
  parsed.value = Trimmed(line.substr(equals + 1));
  // A value in double quotes is read without them, as Windows does.
  if (parsed.value.size() >= 2 && parsed.value.front() == '"' && parsed.value.back() == '"') {
    parsed.value = parsed.value.substr(1, parsed.value.size() - 2);
  }
  return parsed;
}

std::string_view TextOf(const Line& line) { return line.text; }

// Where a section lies: its header line, and one past its last line.
struct SectionSpan {
  std::size_t header;
  std::size_t end;
};

template <typename Lines>
std::optional<SectionSpan> FindSection(const Lines& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Parsed parsed = Parse(TextOf(lines[i]));
    if (parsed.kind != Parsed::kSection || !SameName(parsed.name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && Parse(TextOf(lines[end])).kind != Parsed::kSection) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

template <typename Lines>
std::optional<std::size_t> FindKey(const Lines& lines, SectionSpan span, std::string_view key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    Parsed parsed = Parse(TextOf(lines[i]));
    if (parsed.kind == Parsed::kKey && SameName(parsed.name, key)) return i;
  }
  return std::nullopt;
}

// The file is replaced whole, so that a failed write never leaves half a
// file.
bool WriteLines(const std::string& path, const IniText& ini) {
  std::string text = ini.mark;
  for (const Line& line : ini.lines) text += line.text + line.end;
  std::string error;
  return WriteWholeFile(path, text, &error);
}

// The values of one file's bytes by section and key, as FindSection and
// FindKey find them: the first section of a name, the first key of a name
// in it.
class IniIndex {
 public:
  explicit IniIndex(std::string bytes) : bytes_(std::move(bytes)) {
    std::string mark;
    std::unordered_set<std::string> sections;
    std::string section;
    bool first_of_its_name = false;
    SplitLines(bytes_, &mark, [&](std::string_view text, std::string_view) {
      const Parsed parsed = Parse(text);
      if (parsed.kind == Parsed::kSection) {
        section = Folded(parsed.name);
        first_of_its_name = sections.insert(section).second;
      } else if (parsed.kind == Parsed::kKey && first_of_its_name) {
        values_.try_emplace(Key(section, parsed.name), parsed.value);
      }
    });
  }
  IniIndex(const IniIndex&) = delete;
  IniIndex& operator=(const IniIndex&) = delete;

  const std::string& bytes() const { return bytes_; }

  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const {
    // Built in a buffer kept from call to call: a lookup allocates nothing.
    static std::string wanted;
    Key(section, key, &wanted);
    const auto found = values_.find(wanted);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

 private:
  static std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = AsciiLower(c);
    return folded;
  }
  // The section's length first, so that no two pairs of names meet; both
  // names folded.
  static void Key(std::string_view section, std::string_view key, std::string* joined) {
    joined->assign(std::to_string(section.size()));
    joined->push_back(':');
    for (char c : section) joined->push_back(AsciiLower(c));
    for (char c : key) joined->push_back(AsciiLower(c));
  }
  static std::string Key(std::string_view section, std::string_view key) {
    std::string joined;
    Key(section, key, &joined);
    return joined;
  }

  std::string bytes_;
  std::unordered_map<std::string, std::string_view> values_;  // views into bytes_
};

// The files read lately and their indexes. A file is read whole for every
// value, and its index is used only while the bytes are the ones indexed, so
// that a change is never missed; only the parse is saved. Host calls come
// from one thread.
class IniIndexes {
 public:
  const IniIndex& Of(const std::string& path, const std::string& bytes) {
    for (Entry& entry : entries_) {
      if (entry.path == path && entry.index->bytes() == bytes) return *entry.index;
    }
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->path == path) {
        entries_.erase(it);
        break;
      }
    }
    if (entries_.size() == kKept) entries_.erase(entries_.begin());
    entries_.push_back({path, std::make_unique<IniIndex>(bytes)});
    return *entries_.back().index;
  }

 private:
  static constexpr std::size_t kKept = 4;
  struct Entry {
    std::string path;
    std::unique_ptr<IniIndex> index;
  };
  std::vector<Entry> entries_;
};

IniIndexes& Indexes() {
  static IniIndexes indexes;
  return indexes;
}

}  // namespace

std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section, const std::string& key,
                                        bool* missing) {
  // The file's bytes land in a buffer kept from call to call, so that a
  // value read while its file is unchanged allocates only for the value.
  static std::string all;
  const ReadResult read = ReadValueText(path, &all);
  if (missing != nullptr) *missing = read == ReadResult::kMissing;
  if (read != ReadResult::kRead) return std::nullopt;
  const std::optional<std::string_view> value = Indexes().Of(path, all).Find(section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

bool WriteIniValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  IniText ini;
  // A missing file starts empty; one that is there but cannot be read (a
  // directory, no permission) is not replaced by a file of one key.
  if (ReadLines(path, &ini) == ReadResult::kUnreadable) return false;
  std::vector<Line>& lines = ini.lines;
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
    return WriteLines(path, ini);
  }
  if (std::optional<std::size_t> at = FindKey(lines, *span, key)) {
    lines[*at].text = std::string(Parse(lines[*at].text).name) + "=" + value;
    return WriteLines(path, ini);
  }
  // After the section's last non-blank line, so that a blank line that
  // separates it from the next section stays where it is.
  std::size_t insert = span->end;
  while (insert > span->header + 1 && Trimmed(lines[insert - 1].text).empty()) --insert;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), Line{key + "=" + value, line_end});
  return WriteLines(path, ini);
}

}  // namespace devhost
