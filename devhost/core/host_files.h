// What the development host knows of the files and file names it hands to
// the plug-in: the open files (so that a leak or a double close shows), the
// state behind a host file-name object, and the installation's directories.
#pragma once

#include <cstddef>
#include <string>

#include "devhost/core/host_objects.h"

namespace devhost {

// The separator the host puts between directory and file name.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Modes of InitHostFileName.
enum HostFileNameMode : i32 {
  kNameAsGiven = 0,     // the name itself: a local path or a remote name
  kWorkingDirFile = 1,  // a file of the working directory
};

// The state a host file-name object points to; made by InitHostFileName,
// freed by DestroyHostFileName.
class FileNameState {
 public:
  std::string name;  // as the plug-in gave it
  i32 mode = kNameAsGiven;
  std::string path;  // what GetHostFilePath returns
};

// The name as given and the path of a file-name object; empty for an object
// that holds no state.
std::string HostFileNameGiven(const HostFileName* object);
std::string HostFileNamePath(const HostFileName* object);

// Files opened by FileOpen and not yet closed (by FileClose or by a file
// holder's destruction).
std::size_t OpenHostFileCount();

// True when FileOpen handed out `file` and it is still open.
bool IsOpenHostFile(const HostFile* file);

// Makes the host's file writes fail, as on a full disk, once `bytes` more
// have been written (HostOptions::disk_space); restores the setting at the
// end of the scope. For in-process tests.
class ScopedDiskSpace {
 public:
  explicit ScopedDiskSpace(long long bytes);
  ScopedDiskSpace(const ScopedDiskSpace&) = delete;
  ScopedDiskSpace& operator=(const ScopedDiskSpace&) = delete;
  ~ScopedDiskSpace();

 private:
  long long previous_;
};

// The process's working directory (the installation folder), without a
// trailing separator.
std::string WorkingDirectory();

// The installation's local directory: kLocalDirectoryName inside the
// working directory, as a full path without a trailing separator.
std::string LocalDirectory();

}  // namespace devhost
