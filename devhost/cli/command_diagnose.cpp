// devhost diagnose: attaches the plug-in, asks it to explain the attach
// (export 30008 with a non-zero argument), then detaches it.
#include <cstdio>

#include "devhost/cli/attach_session.h"
#include "devhost/cli/command.h"
#include "devhost/cli/session.h"

namespace devhost {

int RunDiagnose(CommandContext& context) {
  std::unique_ptr<PluginModule> plugin = StartSession(context);
  if (!plugin) return 1;
  AttachAsHost(*plugin);
  std::printf("activate (export 30008, explain): %d\n", plugin->Activate(1));
  std::fflush(stdout);
  DetachAsHost(*plugin);
  return 0;
}

}  // namespace devhost
