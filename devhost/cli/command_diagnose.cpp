// devhost diagnose [--before-attach]: attaches the plug-in, asks it to
// explain the attach (export 30008 with a non-zero argument), then detaches
// it. With --before-attach the explanation is asked for first, as a host
// that activates a plug-in it never attached.
#include <cstdio>
#include <cstring>

#include "devhost/cli/attach_session.h"
#include "devhost/cli/command.h"
#include "devhost/cli/session.h"

namespace devhost {

int RunDiagnose(CommandContext& context) {
  bool before_attach = false;
  for (const std::string& argument : context.arguments) {
    if (argument == "--before-attach") {
      before_attach = true;
    } else {
      std::fprintf(stderr, "devhost: diagnose takes no argument %s\n", argument.c_str());
      return 2;
    }
  }
  std::unique_ptr<PluginModule> plugin = StartSession(context);
  if (!plugin) return 1;
  if (!before_attach) AttachAsHost(*plugin);
  std::printf("activate (export 30008, explain): %d\n", plugin->Activate(1));
  std::fflush(stdout);
  DetachAsHost(*plugin);
  return 0;
}

}  // namespace devhost
