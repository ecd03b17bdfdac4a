// `devhost --root DIR definition [NAME]`: a saved import definition shown
// field by field, so that a user sees what the plug-in asked the universal
// import for.
#include <cstdio>

#include "devhost/cli/command.h"
#include "devhost/core/import/definitions.h"
#include "devhost/core/installation.h"

namespace devhost {

int RunDefinition(CommandContext& context) {
  const std::string name = context.arguments.empty() ? "ImportEwiklo" : context.arguments[0];
  std::string error;
  if (!context.root.empty() && !EnterInstallation(context.root, &error)) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return 1;
  }
  std::optional<import::DefinitionBytes> bytes = import::LoadDefinition(name, &error);
  if (!bytes) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return 1;
  }
  std::printf("import definition \"%s\" (%s, %zu bytes)\n%s", name.c_str(), import::DefinitionPath(name).c_str(),
              bytes->size(), import::DescribeDefinition(*bytes).c_str());
  return 0;
}

}  // namespace devhost
