// One installation = one folder: the host's working directory, its INI files,
// the local directory and the store.
#pragma once

#include <string>

namespace devhost {

// The local directory of an installation (what GetLocalDirectory returns),
// relative to its folder.
inline constexpr const char* kLocalDirectoryName = "local";

// Makes `root` a demo installation: the folder, its local directory and the
// INI files with sample settings. Existing files are replaced. Returns false
// with a reason in `error` when the folder cannot be written.
bool CreateDemoInstallation(const std::string& root, std::string* error);

// Makes `root` the host's working directory. Returns false with a reason.
bool EnterInstallation(const std::string& root, std::string* error);

}  // namespace devhost
