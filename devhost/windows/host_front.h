// What the development host does differently on Windows, where the plug-in
// asks Windows itself (GetModuleHandleA, GetProcAddress, IsDebuggerPresent)
// and not the development host.
#pragma once

#include <string>

namespace devhost::windows {

// Called before the plug-in is loaded. Refuses options that the Windows build
// cannot honour (false, with the reason in `error`): the exports of the host
// module are fixed when it is built, and whether a module "TORLEN" is loaded
// depends on the program that was started, the plug-in pauses with Sleep,
// and HTTPS trusts the Windows certificate store. With --debugger, makes the
// process report a debugger and collects what the plug-in writes to it in
// DebuggerOutput(). The host's process arguments become the program's real
// command line, which is what the plug-in reads on Windows.
bool PrepareHost(std::string* error);

// Called once the plug-in is loaded. The host does not see the plug-in's
// lookups on Windows, so this records in Binding() what they find: ordinal
// 30006 and then the 124 ordinals in binding order, each looked up in the
// module "TORLEN", or in the main program when there is none.
void ObserveBinding();

}  // namespace devhost::windows
