/*
 * Writes and reads files as a whole: a write fills a temporary file and renames it into place, a
 * read gathers 64 KiB blocks and keeps nothing if one fails.
 */
#include "devhost/core/whole_file.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

namespace devhost {

bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code code;
  fs::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes the buffered text out now, so that a full disk shows in the stream's state before the
    // old file is replaced.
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

}  // namespace devhost
