#include "devhost/core/whole_file.h"

#include <fstream>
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

}  // namespace devhost
