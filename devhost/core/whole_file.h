// Writing a whole file of the installation in one step.
#pragma once

#include <filesystem>
#include <string>

namespace devhost {

// Writes `text` to a file beside `path` and renames it over `path`, so that a
// failed write never leaves half a file. The folder must exist.
// Returns false with the reason in `error`; the old file is then untouched.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string* error);

}  // namespace devhost
