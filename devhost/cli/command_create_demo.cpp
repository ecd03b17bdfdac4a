/*
 * Takes the demo's folder from the first argument, else from the context's root, has
 * CreateDemoInstallation fill it, and returns 2 for a missing folder, 1 for a failed creation and
 * 0 otherwise.
 */
#include <cstdio>

#include "devhost/cli/command.h"
#include "devhost/core/installation.h"

namespace devhost {

int RunCreateDemo(CommandContext& context) {
  std::string root = context.arguments.empty() ? context.root : context.arguments[0];
  if (root.empty()) {
    std::fprintf(stderr, "devhost: create-demo needs a folder: devhost create-demo DIR\n");
    return 2;
  }
  std::string error;
  if (!CreateDemoInstallation(root, &error)) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return 1;
  }
  std::printf("Demo installation created in %s\n", root.c_str());
  return 0;
}

}  // namespace devhost
