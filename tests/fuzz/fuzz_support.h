// Shared by the fuzz targets: a scratch folder to work in, and the input as
// a NUL-terminated text.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace shoplink::fuzz {

// Enters a fresh folder under the temporary directory for the whole run, so
// that file-based targets never touch the caller's folder; it is removed when
// the run ends normally (a finding leaves it for a look).
inline void EnterScratchFolder() {
  static std::string folder = (std::filesystem::temp_directory_path() / "shoplink-fuzz-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) std::abort();
  std::filesystem::create_directories("local");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

// The input after its first byte, once; when that byte is F0 to FF, the
// rest repeated up to 16 to 256 KiB, so that small inputs also reach buffer
// limits of a few hundred KiB (and most runs stay short and fast).
inline std::string Repeated(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  std::string unit(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t wanted = data[0] >= 0xF0 ? (std::size_t{data[0]} - 0xEF) * 16 * 1024 : 0;
  std::string text = unit;
  while (!unit.empty() && text.size() < wanted) text += unit;
  return text;
}

// The input with a NUL after it (and none inside, as host texts have none).
inline std::vector<char> HostText(const std::uint8_t* data, std::size_t size) {
  std::vector<char> text;
  text.reserve(size + 1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) text.push_back(static_cast<char>(data[i]));
  }
  text.push_back('\0');
  return text;
}

}  // namespace shoplink::fuzz
