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

// True when `root` is an installation: a folder that holds "EWIKLO.INI" (its
// name in any letter case, as the host finds it). Otherwise false with
// "no installation at <root, in full>" in `error`.
bool CheckInstallation(const std::string& root, std::string* error);

// Makes the installation `root` the host's working directory. Returns false
// with a reason (CheckInstallation's, or why it could not be entered).
bool EnterInstallation(const std::string& root, std::string* error);

}  // namespace devhost
