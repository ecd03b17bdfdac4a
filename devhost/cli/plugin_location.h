// Where devhost finds the plug-in when --plugin is not given.
#pragma once

#include <string>

namespace devhost {

// The plug-in module next to the running program.
std::string DefaultPluginPath(const char* argv0);

}  // namespace devhost
