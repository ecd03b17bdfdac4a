// devhost menu [KEYS]: attaches and activates the plug-in (asking for the
// diagnosis when the attach was refused), draws its menu and runs the items
// chosen by hot key, one per line of standard input, until "q" (when no item
// has that hot key), "quit" or the end of the input. With KEYS, the keys are
// taken from it, one character each, instead of from the input, and the menu
// closes after the last. Detaches at the end.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "devhost/cli/attach_session.h"
#include "devhost/cli/command.h"
#include "devhost/cli/session.h"
#include "devhost/core/host_menu.h"
#include "devhost/core/ui/menu_view.h"

namespace devhost {
namespace {

bool HasHotKey(const HostMenu& menu, char key) {
  for (const HostMenuItem& item : menu.items) {
    if (std::toupper(static_cast<unsigned char>(item.hot_key)) == std::toupper(static_cast<unsigned char>(key))) {
      return true;
    }
  }
  return false;
}

}  // namespace

int RunMenu(CommandContext& context) {
  std::unique_ptr<PluginModule> plugin = StartSession(context);
  if (!plugin) return 1;
  std::int32_t attached = AttachAsHost(*plugin);
  plugin->Activate(attached != 0 ? 1 : 0);
  if (RegisteredMenus().empty()) {
    std::printf("The plug-in registered no menu.\n");
    DetachAsHost(*plugin);
    return 1;
  }
  // The plug-in's menu is the one it registered last.
  HostMenu menu = RegisteredMenus().back();
  std::string keys;
  for (const std::string& argument : context.arguments) keys += argument;
  bool from_arguments = !context.arguments.empty();
  std::size_t next_key = 0;
  bool echo = from_arguments || isatty(STDIN_FILENO) == 0;
  for (;;) {
    ui::DrawMenu(menu);
    std::printf("hot key (q to quit): ");
    std::fflush(stdout);
    std::string line;
    if (from_arguments) {
      if (next_key == keys.size()) {
        std::printf("\n");
        break;
      }
      line = std::string(1, keys[next_key++]);
    } else if (!std::getline(std::cin, line)) {
      std::printf("\n");
      break;
    }
    if (echo) std::printf("%s\n", line.c_str());
    std::size_t at = line.find_first_not_of(" \t\r");
    if (at == std::string::npos) continue;
    char key = line[at];
    if (line.substr(at) == "quit" || ((key == 'q' || key == 'Q') && !HasHotKey(menu, key))) break;
    std::int32_t result = 0;
    if (!ui::RunMenuItem(menu, key, &result)) std::printf("No item has the hot key %c.\n", key);
  }
  DetachAsHost(*plugin);
  return 0;
}

}  // namespace devhost
