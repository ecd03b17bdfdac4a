// The host's files: the C runtime's FILE, handed to the plug-in as an open
// file, and the file holder that closes a file nobody took out.
//
// The host remembers every file FileOpen handed out until it is closed. A
// file operation given a file it does not know (null, closed already, or
// never opened here) does nothing and reports failure (EOF, -1, 0 or null as
// the C function would), so that a double close shows as a failed call
// instead of corrupting the heap.
//
// Modes are the C runtime's ("rt", "wt", "rb", "at", ...). The Windows build
// keeps "t" (text mode: "\n" is written as "\r\n"); elsewhere text and
// binary are the same and "t" is dropped. Relative paths are relative to the
// working directory, the installation folder. A directory does not open.
//
// HostOptions::disk_space plays a full disk: the writes share that many
// bytes; a write that does not fit places the bytes that fit and fails
// (FilePrintf -1, FilePuts EOF, the appends -1).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "devhost/core/host_files.h"
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

namespace devhost {
namespace {

std::set<const HostFile*>& OpenFiles() {
  static std::set<const HostFile*> files;
  return files;
}

std::string RuntimeMode(const char* mode) {
  std::string result;
  for (const char* p = mode; *p; ++p) {
#if !defined(_WIN32)
    if (*p == 't') continue;
#endif
    result.push_back(*p);
  }
  return result;
}

// Writes `text` to `file` within the disk space left. True when all of it
// was written.
bool WriteWithinDiskSpace(std::FILE* file, std::string_view text) {
  long long& space = Options().disk_space;
  std::size_t length = text.size();
  if (space >= 0) length = static_cast<std::size_t>(std::min<long long>(space, static_cast<long long>(length)));
  const std::size_t written = length == 0 ? 0 : std::fwrite(text.data(), 1, length, file);
  if (space >= 0) space -= static_cast<long long>(written);
  return written == text.size();
}

// Opens `path` for writing from its start ("w" modes). On Linux an existing
// file that is a plain file with one name is replaced by a new one with the
// same permissions rather than truncated: the content is the same, and
// ext4 makes a truncated file pay for its old blocks at the truncation and
// flushes its new ones at the close, which costs an export more than the
// writing itself for documents of a few megabytes. The new file is made
// beside the old one and renamed over it, so that an open that fails leaves
// the old file as it was. A link, a file with further names and one whose
// directory takes no new file are truncated in place.
std::FILE* OpenFromStart(const char* path, const char* mode) {
#if !defined(_WIN32)
  struct stat old {};
  if (::lstat(path, &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1) {
    std::string fresh = std::string(path) + ".XXXXXX";
    const int descriptor = ::mkstemp(fresh.data());
    if (descriptor >= 0) {
      std::FILE* file = ::fchmod(descriptor, old.st_mode & 07777) == 0 ? ::fdopen(descriptor, mode) : nullptr;
      if (file != nullptr && std::rename(fresh.c_str(), path) == 0) return file;
      if (file != nullptr) {
        std::fclose(file);
      } else {
        ::close(descriptor);
      }
      ::unlink(fresh.c_str());
    }
  }
#endif
  return std::fopen(path, mode);
}

// The file's last byte, or EOF for an empty or missing file.
int LastByte(const char* file_name) {
  std::FILE* file = std::fopen(file_name, "rb");
  if (file == nullptr) return EOF;
  int last = EOF;
  if (std::fseek(file, -1, SEEK_END) == 0) last = std::fgetc(file);
  std::fclose(file);
  return last;
}

i32 AppendToTextFile(const char* file_name, const char* text, bool new_line) {
  if (file_name == nullptr || text == nullptr) return -1;
  int last = new_line ? LastByte(file_name) : EOF;
  bool line_end_first = last != EOF && last != '\n';
  // Text mode: on Windows the line end becomes "\r\n", as in every text
  // file the host writes.
  std::FILE* file = std::fopen(file_name, "a");
  if (file == nullptr) return -1;
  bool ok = WriteWithinDiskSpace(file, line_end_first ? std::string("\n") + text : std::string(text));
  ok = std::fclose(file) == 0 && ok;
  return ok ? 0 : -1;
}

}  // namespace

ScopedDiskSpace::ScopedDiskSpace(long long bytes) : previous_(Options().disk_space) { Options().disk_space = bytes; }

ScopedDiskSpace::~ScopedDiskSpace() { Options().disk_space = previous_; }

std::size_t OpenHostFileCount() { return OpenFiles().size(); }

bool IsOpenHostFile(const HostFile* file) { return file != nullptr && OpenFiles().count(file) != 0; }

}  // namespace devhost

using devhost::IsOpenHostFile;

// (path, mode, share, then six values the host ignores) -> open file or null.
DEVHOST_OP devhost::HostFile* torlen_FileOpen(const char* path, const char* mode, i32 /*share*/, i32, i32, i32, i32,
                                              i32, i32) {
  if (path == nullptr || mode == nullptr) return nullptr;
  // A directory is no file to the host, as on Windows (the C runtime here
  // would open it for reading and fail on the first read). A mode that
  // writes does not open one anyway, so only reading asks.
  std::error_code code;
  if (std::strpbrk(mode, "wa+") == nullptr && std::filesystem::is_directory(path, code)) return nullptr;
  const std::string runtime_mode = devhost::RuntimeMode(mode);
  std::FILE* file =
      mode[0] == 'w' ? devhost::OpenFromStart(path, runtime_mode.c_str()) : std::fopen(path, runtime_mode.c_str());
  if (file != nullptr) devhost::OpenFiles().insert(file);
  return file;
}

DEVHOST_OP i32 torlen_FileClose(devhost::HostFile* file) {
  if (!IsOpenHostFile(file)) return EOF;
  devhost::OpenFiles().erase(file);
  return std::fclose(file);
}

i32 torlen_FilePrintfV(devhost::HostFile* file, const char* format, std::va_list arguments) {
  if (!IsOpenHostFile(file) || format == nullptr) return -1;
  if (std::strcmp(format, "%s") == 0) {
    // A plain string, as the writers hand their blocks over: no formatting.
    std::va_list taken;
    va_copy(taken, arguments);
    const char* plain = va_arg(taken, const char*);
    va_end(taken);
    // Written from where it is: the writers' blocks run to megabytes.
    const std::string_view text = plain != nullptr ? plain : "(null)";
    if (!devhost::WriteWithinDiskSpace(file, text)) return -1;
    return static_cast<i32>(text.size());
  }
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
  }
  if (length < 0) return -1;
  if (!devhost::WriteWithinDiskSpace(file, text)) return -1;
  return length;
}

DEVHOST_OP i32 torlen_FilePrintf(devhost::HostFile* file, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  i32 written = torlen_FilePrintfV(file, format, arguments);
  va_end(arguments);
  return written;
}

DEVHOST_OP i32 torlen_FilePuts(const char* text, devhost::HostFile* file) {
  if (!IsOpenHostFile(file) || text == nullptr) return EOF;
  return devhost::WriteWithinDiskSpace(file, text) ? 0 : EOF;
}

// fgets: at the end of the file (nothing read) the buffer is left as it was
// and the result is null.
DEVHOST_OP char* torlen_FileGets(char* buffer, i32 size, devhost::HostFile* file) {
  if (!IsOpenHostFile(file) || buffer == nullptr || size <= 0) return nullptr;
  return std::fgets(buffer, size, file);
}

DEVHOST_OP i32 torlen_FileSeek(devhost::HostFile* file, i32 offset, i32 origin) {
  if (!IsOpenHostFile(file)) return -1;
  return std::fseek(file, offset, origin);
}

DEVHOST_OP i32 torlen_FileTell(devhost::HostFile* file) {
  if (!IsOpenHostFile(file)) return -1;
  return static_cast<i32>(std::ftell(file));
}

DEVHOST_OP i32 torlen_FileRewind(devhost::HostFile* file) {
  if (!IsOpenHostFile(file)) return -1;
  std::rewind(file);
  return 0;
}

// fread: the number of whole items read.
DEVHOST_OP i32 torlen_FileRead(void* buffer, i32 size, i32 count, devhost::HostFile* file) {
  if (!IsOpenHostFile(file) || buffer == nullptr || size <= 0 || count <= 0) return 0;
  return static_cast<i32>(std::fread(buffer, static_cast<std::size_t>(size), static_cast<std::size_t>(count), file));
}

// Starts a new line with the text: a line end goes first unless the file is
// missing, empty or already ends with one. The text itself is not ended, so
// that FileAppendText can add to its line. 0 on success, -1 on failure.
DEVHOST_OP i32 torlen_FileAppendLine(const char* file_name, const char* text) {
  return devhost::AppendToTextFile(file_name, text, true);
}

// Adds the text to the file's last line (makes the file when missing). 0 on
// success, -1 on failure.
DEVHOST_OP i32 torlen_FileAppendText(const char* file_name, const char* text) {
  return devhost::AppendToTextFile(file_name, text, false);
}

DEVHOST_METHOD void torlen_InitFileHolder(devhost::FileHolder* holder, devhost::HostFile* file) {
  if (holder != nullptr) holder->file = file;
}

DEVHOST_METHOD devhost::HostFile* torlen_ReleaseFile(devhost::FileHolder* holder) {
  if (holder == nullptr) return nullptr;
  devhost::HostFile* file = holder->file;
  holder->file = nullptr;
  return file;
}

DEVHOST_METHOD void torlen_DestroyFileHolder(devhost::FileHolder* holder) {
  if (holder == nullptr) return;
  if (holder->file != nullptr) torlen_FileClose(holder->file);
  holder->file = nullptr;
}
