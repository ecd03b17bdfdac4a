// Host file names and the installation's directories.
//
// A host file-name object is the plug-in's storage; InitHostFileName puts a
// pointer to heap state in it, DestroyHostFileName frees the state. Modes:
//   0  the name as given: a local path (relative ones stay relative to the
//      working directory) or a remote name for the FTP client;
//   1  a file of the working directory: a relative name is joined to the
//      working directory's full path, an absolute one is kept;
//   any other value is taken as 0.
// GetFileNameModeRef points to the mode used for image paths and remote
// names; the development host keeps 0 there (names as given).
//
// Texts the operations return live in the host until the next call of the
// same operation (GetHostFilePath: until the object is destroyed).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "devhost/core/host_files.h"
#include "devhost/core/installation.h"
#include "devhost/core/operations.h"

namespace devhost {
namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string FullPathOf(const char* name, i32 mode) {
  if (mode != kWorkingDirFile) return name;
  fs::path path(name);
  if (path.is_absolute() || path.has_root_directory()) return name;
  std::string joined = WorkingDirectory();
  if (!joined.empty() && !IsSeparator(joined.back())) joined.push_back(kPathSeparator);
  return joined + name;
}

}  // namespace

std::string WorkingDirectory() {
  std::error_code error;
  std::string directory = fs::current_path(error).string();
  if (error) return ".";
  // The root keeps its separator; every other directory loses a trailing one.
  while (directory.size() > 1 && IsSeparator(directory.back()) && directory[directory.size() - 2] != ':') {
    directory.pop_back();
  }
  return directory;
}

std::string LocalDirectory() {
  std::string directory = WorkingDirectory();
  if (!IsSeparator(directory.back())) directory.push_back(kPathSeparator);
  return directory + kLocalDirectoryName;
}

std::string HostFileNameGiven(const HostFileName* object) {
  return object != nullptr && object->state != nullptr ? object->state->name : std::string();
}

std::string HostFileNamePath(const HostFileName* object) {
  return object != nullptr && object->state != nullptr ? object->state->path : std::string();
}

}  // namespace devhost

// The object's storage holds no state of the host before this call; a null
// name is taken as an empty one.
DEVHOST_METHOD void torlen_InitHostFileName(devhost::HostFileName* object, const char* name, i32 mode) {
  if (object == nullptr) return;
  auto* state = new devhost::FileNameState;
  state->name = name != nullptr ? name : "";
  state->mode = mode == devhost::kWorkingDirFile ? devhost::kWorkingDirFile : devhost::kNameAsGiven;
  state->path = devhost::FullPathOf(state->name.c_str(), state->mode);
  object->state = state;
}

// The full path; the object owns the text. An object without state gives "".
DEVHOST_METHOD const char* torlen_GetHostFilePath(devhost::HostFileName* object) {
  if (object == nullptr || object->state == nullptr) return "";
  return object->state->path.c_str();
}

// Frees the state; a second call finds none and does nothing.
DEVHOST_METHOD void torlen_DestroyHostFileName(devhost::HostFileName* object) {
  if (object == nullptr) return;
  delete object->state;
  object->state = nullptr;
}

DEVHOST_OP i32* torlen_GetFileNameModeRef() {
  static i32 mode = devhost::kNameAsGiven;
  return &mode;
}

// The local directory as a full path ending in a separator, so that a file
// name can be appended to it directly or with AppendFileName.
DEVHOST_OP const char* torlen_GetLocalDirectory() {
  static std::string directory;
  directory = devhost::LocalDirectory();
  if (directory.empty() || !devhost::IsSeparator(directory.back())) directory += devhost::kPathSeparator;
  return directory.c_str();
}

// Joins `name` to the directory in `path` with exactly one separator
// between them ('\' on Windows, '/' elsewhere): one is added when neither
// side has it, and the name's leading separators are dropped when the path
// already ends with one. An empty path takes the name alone.
// The caller's buffer must hold the result. Returns `path`.
DEVHOST_OP char* torlen_AppendFileName(char* path, const char* name) {
  if (path == nullptr || name == nullptr) return path;
  std::size_t length = std::strlen(path);
  if (length > 0) {
    bool path_ends = devhost::IsSeparator(path[length - 1]);
    if (path_ends) {
      while (devhost::IsSeparator(*name)) ++name;
    } else if (!devhost::IsSeparator(*name)) {
      path[length++] = devhost::kPathSeparator;
    }
  }
  std::memmove(path + length, name, std::strlen(name) + 1);
  return path;
}

// The working directory with a trailing separator: every working file of
// the host lies there, whatever its name.
DEVHOST_OP const char* torlen_GetWorkFileDirectory(const char* /*file_name*/) {
  static std::string directory;
  directory = devhost::WorkingDirectory();
  if (!devhost::IsSeparator(directory.back())) directory.push_back(devhost::kPathSeparator);
  return directory.c_str();
}

// 0 when `path` names a file that can be opened for reading, -1 otherwise
// (missing, a directory, no permission).
DEVHOST_OP i32 torlen_CheckFileAccess(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return -1;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return -1;
  std::fclose(file);
  return 0;
}
