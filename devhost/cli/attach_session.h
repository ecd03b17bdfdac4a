// What the attach, diagnose and menu commands share: attaching the plug-in
// as the host does, and showing what the host sees of it.
#pragma once

#include <cstdint>
#include <functional>

#include "devhost/cli/command.h"
#include "devhost/core/plugin_module.h"

namespace devhost {

// Calls export 30001 with the host's feature entry and a PluginInfo buffer,
// and prints the result and the display name received.
std::int32_t AttachAsHost(const PluginModule& plugin);

// Calls export 30001 with a null entry and prints the result.
std::int32_t DetachAsHost(const PluginModule& plugin);

// What an editor-event command does: starts the session, attaches the
// plug-in as the host does (the hooks and the event handler in place), runs
// `work`, then detaches. Returns work's result; 1 when the session did not
// start or the plug-in refused to attach (the reason is printed).
int RunAttached(const CommandContext& context, const std::function<int()>& work);

// Prints what the plug-in installed: the hooks of the tables it hooks, the
// handler of event 2294, the switches it noted and the menus it registered.
void PrintHostView();

}  // namespace devhost
