// Starting a run: entering the installation and loading the plug-in.
#pragma once

#include <memory>

#include "devhost/cli/command.h"
#include "devhost/core/plugin_module.h"

namespace devhost {

// What a command needs of the folder it runs in.
enum class Folder {
  kInstallation,  // an installation: --root, else the current directory
  kAny,           // only loads the plug-in: --root when given, else anywhere
};

// Enters --root (when given) and loads the plug-in, which binds the host
// while it loads. A command that needs an installation refuses a folder that
// is none (see IsInstallation), --root or not, so that nothing is written
// into a folder that only happens to be the current one. Prints the reason
// and returns null on failure.
std::unique_ptr<PluginModule> StartSession(const CommandContext& context, Folder folder = Folder::kInstallation);

}  // namespace devhost
