#include "devhost/core/whole_file.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace devhost {

bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code code;
  fs::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      fs::remove(temporary, code);
      *error = "cannot write " + path.string();
      return false;
    }
  }
  fs::rename(temporary, path, code);
  if (code) {
    fs::remove(temporary, code);
    *error = "cannot replace " + path.string() + ": " + code.message();
    return false;
  }
  return true;
}

#if defined(_WIN32)

bool ReadWholeFile(const std::filesystem::path& path, std::string* text) {
  text->clear();
  std::error_code code;
  // Checked before opening: opening a FIFO would wait for a writer.
  if (!std::filesystem::is_regular_file(path, code)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"), &std::fclose);
  if (!file) return false;
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text->append(buffer, count);
  // A count of 0 means end of file or an error; only ferror tells them apart.
  if (std::ferror(file.get()) != 0) {
    text->clear();
    return false;
  }
  return true;
}

bool ReadWholeFile(const char* path, std::string* text) { return ReadWholeFile(std::filesystem::path(path), text); }

#else

// Opened without waiting (a FIFO would wait for a writer) and looked at
// before reading; a regular file is read in as few calls as its size allows.
bool ReadWholeFile(const std::filesystem::path& path, std::string* text) { return ReadWholeFile(path.c_str(), text); }

bool ReadWholeOpenFile(int file, std::size_t size, std::string* text) {
  text->resize(size + 1);
  std::size_t length = 0;
  for (;;) {
    if (length == text->size()) text->resize(2 * text->size());
    const ssize_t count = ::pread(file, text->data() + length, text->size() - length, static_cast<off_t>(length));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      text->clear();
      return false;
    }
    if (count == 0) break;
    length += static_cast<std::size_t>(count);
    if (length < text->size()) break;  // a short read of a regular file: its end
  }
  text->resize(length);
  return true;
}

bool ReadWholeFile(const char* path, std::string* text) {
  text->clear();
  const int file = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  const bool read_whole = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                          ReadWholeOpenFile(file, static_cast<std::size_t>(status.st_size), text);
  ::close(file);
  return read_whole;
}

#endif

}  // namespace devhost
