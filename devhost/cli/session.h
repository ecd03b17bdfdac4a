// Starting a run: entering the installation and loading the plug-in.
#pragma once

#include <memory>

#include "devhost/cli/command.h"
#include "devhost/core/plugin_module.h"

namespace devhost {

// Enters --root (when given) and loads the plug-in, which binds the host
// while it loads. Prints the reason and returns null on failure.
std::unique_ptr<PluginModule> StartSession(const CommandContext& context);

}  // namespace devhost
