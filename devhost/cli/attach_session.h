// What the attach, diagnose and menu commands share: attaching the plug-in
// as the host does, and showing what the host sees of it.
#pragma once

#include <cstdint>

#include "devhost/core/plugin_module.h"

namespace devhost {

// Calls export 30001 with the host's feature entry and a PluginInfo buffer,
// and prints the result and the display name received.
std::int32_t AttachAsHost(const PluginModule& plugin);

// Calls export 30001 with a null entry and prints the result.
std::int32_t DetachAsHost(const PluginModule& plugin);

// Prints what the plug-in installed: the hooks of the tables it hooks, the
// handler of event 2294, the switches it noted and the menus it registered.
void PrintHostView();

}  // namespace devhost
