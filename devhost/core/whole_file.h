// Reading and writing a whole file of the installation in one step.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace devhost {

// Writes `text` to a file beside `path` and renames it over `path`, so that a
// failed write never leaves half a file. The folder must exist.
// Returns false with the reason in `error`; the old file is then untouched.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string* error);

// Reads the whole file at `path` into `text`. False when there is no such
// file, when it is not a regular file (a directory, a FIFO, a device: the
// host reads none of them) or when reading fails; `text` is then empty.
bool ReadWholeFile(const std::filesystem::path& path, std::string* text);
// The same for a path in the system's own spelling, without building a
// std::filesystem::path (the INI values are read with it, file and all, for
// every value).
bool ReadWholeFile(const char* path, std::string* text);

#if !defined(_WIN32)
// Reads the open regular file `file`, `size` bytes when it was looked at,
// from its start into `text`: one byte more is asked than its size, so that
// a file that has not grown ends at the first read. False when reading
// fails; `text` is then empty.
bool ReadWholeOpenFile(int file, std::size_t size, std::string* text);
#endif

}  // namespace devhost
