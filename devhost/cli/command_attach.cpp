// devhost attach: attaches the plug-in as the host does, shows what it
// installed, then detaches it and shows that everything was put back.
// Exit code 0 when the plug-in attached, 1 when it refused.
#include <cstdio>

#include "devhost/cli/attach_session.h"
#include "devhost/cli/command.h"
#include "devhost/cli/session.h"

namespace devhost {

int RunAttach(CommandContext& context) {
  std::unique_ptr<PluginModule> plugin = StartSession(context);
  if (!plugin) return 1;
  std::int32_t result = AttachAsHost(*plugin);
  PrintHostView();
  DetachAsHost(*plugin);
  PrintHostView();
  return result == 0 ? 0 : 1;
}

}  // namespace devhost
