// IniValue (file, mode, section, key, format, value): the host's INI access.
//
// Files: `file` is a path; a relative one is taken from the working
// directory (the installation's folder). A backslash separates directories
// on every platform. When the exact name is missing, a file whose name
// differs only in ASCII case is used, as on Windows. Sections and keys are
// compared without regard to ASCII case (see ini_file.h).
//
// Modes:
//   1  read: `value` is a pointer that receives the value;
//   2  write: `value` is the value itself;
//   8  read, 9 write: the host's second pair. The development host keeps one
//      INI file per name, so 8 and 9 read and write the same file, section
//      and key as 1 and 2: a value written with 9 reads back with 8 (and
//      with 1), and an integrator finds every key in the file named.
//
// Formats:
//   "%s"  read: the text is copied into the pointed-to buffer with a NUL,
//         cut at kIniTextMaximum (4095) bytes, since no size is given.
//         write: `value` is a NUL-terminated text (null writes "").
//   "%d"  read: the pointed-to cell is a 16-bit signed integer (the
//         plug-in's "%d" settings are 16-bit); exactly two bytes are
//         written. The value must start with an optional sign and decimal
//         digits (anything after them is ignored, as with sscanf) and lie in
//         -32768..32767; otherwise the read fails and the cell is untouched.
//         write: `value` is an int, written in decimal.
//
// Values of keys whose names begin with "Pass" or are "AuthKey" are
// secrets: the host keeps them out of its transcript (ui/transcript.h).
//
// Result: 0 on success; 1 when the file, section or key is missing or the
// number cannot be read; 2 for an unknown mode or format or a null pointer;
// 3 when the file cannot be written.
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "devhost/core/codepage.h"
#include "devhost/core/ini_file.h"
#include "devhost/core/operations.h"
#include "devhost/core/ui/transcript.h"

namespace {
namespace fs = std::filesystem;

constexpr i32 kOk = 0;
constexpr i32 kMissing = 1;
constexpr i32 kUnsupported = 2;
constexpr i32 kWriteFailed = 3;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The name in the system's spelling (a backslash separates directories on
// every platform).
std::string HostName(const char* file) {
  std::string name = file;
#if !defined(_WIN32)
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
#endif
  return name;
}

// The first entry of the name's directory whose name matches without regard
// to case, else the name itself (where a write creates it).
std::string MatchByCase(const std::string& name) {
  std::error_code code;
  fs::path path(name);
  fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string wanted = path.filename().string();
  for (const auto& entry : fs::directory_iterator(directory, code)) {
    if (SameIgnoringCase(entry.path().filename().string(), wanted)) {
      return path.has_parent_path() ? (directory / entry.path().filename()).string() : entry.path().filename().string();
    }
  }
  return name;
}

// The file the name stands for: the exact name when it exists, else the
// first entry of its directory whose name matches without regard to case,
// else the exact name.
std::string ResolveIniPath(const char* file) {
  std::string name = HostName(file);
  std::error_code code;
  if (fs::exists(fs::path(name), code)) return name;
  return MatchByCase(name);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

// Asked for every value read: compares in place.
void NoteIfSecret(const char* key, const std::string& value) {
  const std::string_view name = key;
  if (StartsWithIgnoringCase(name, "Pass") || (name.size() == 7 && StartsWithIgnoringCase(name, "AuthKey"))) {
    devhost::ui::RegisterSecret(devhost::HostToUtf8(value));
  }
}

bool ParseShort(const std::string& text, std::int16_t* number) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(begin, &end, 10);
  if (end == begin || errno != 0 || value < INT16_MIN || value > INT16_MAX) return false;
  *number = static_cast<std::int16_t>(value);
  return true;
}

// Reads from the file the name stands for, as ResolveIniPath finds it: the
// exact name is read at once, so that its existence is not asked apart, and
// the directory is searched only when there is no such file.
i32 Read(const char* file, const char* section, const char* key, const char* format, void* target) {
  if (target == nullptr) return kUnsupported;
  const std::string name = HostName(file);
  bool missing = false;
  std::optional<std::string> value = devhost::ReadIniValue(name, section, key, &missing);
  if (missing) {
    const std::string matched = MatchByCase(name);
    if (matched != name) value = devhost::ReadIniValue(matched, section, key);
  }
  if (!value) return kMissing;
  if (std::strcmp(format, "%s") == 0) {
    NoteIfSecret(key, *value);
    std::size_t length = value->size() < devhost::kIniTextMaximum ? value->size() : devhost::kIniTextMaximum;
    std::memcpy(target, value->data(), length);
    static_cast<char*>(target)[length] = '\0';
    return kOk;
  }
  std::int16_t number = 0;
  if (!ParseShort(*value, &number)) return kMissing;
  std::memcpy(target, &number, sizeof number);
  return kOk;
}

i32 Write(const std::string& path, const char* section, const char* key, const std::string& text) {
  NoteIfSecret(key, text);
  return devhost::WriteIniValue(path, section, key, text) ? kOk : kWriteFailed;
}

}  // namespace

i32 torlen_IniValueV(const char* file, i32 mode, const char* section, const char* key, const char* format,
                     std::va_list arguments) {
  if (file == nullptr || section == nullptr || key == nullptr || format == nullptr) return kUnsupported;
  bool text = std::strcmp(format, "%s") == 0;
  if (!text && std::strcmp(format, "%d") != 0) return kUnsupported;
  i32 result = kUnsupported;
  if (mode == 1 || mode == 8) {
    result = Read(file, section, key, format, va_arg(arguments, void*));
  } else if (mode == 2 || mode == 9) {
    const std::string path = ResolveIniPath(file);
    if (text) {
      const char* value = va_arg(arguments, const char*);
      result = Write(path, section, key, value != nullptr ? value : "");
    } else {
      result = Write(path, section, key, std::to_string(va_arg(arguments, int)));
    }
  }
  return result;
}

DEVHOST_OP i32 torlen_IniValue(const char* file, i32 mode, const char* section, const char* key, const char* format,
                               ...) {
  std::va_list arguments;
  va_start(arguments, format);
  i32 result = torlen_IniValueV(file, mode, section, key, format, arguments);
  va_end(arguments);
  return result;
}
