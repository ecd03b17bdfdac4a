// What every devhost command receives, and the commands themselves.
#pragma once

#include <string>
#include <vector>

namespace devhost {

struct CommandContext {
  // --root: the installation folder; empty when not given.
  std::string root;
  // --plugin: the plug-in module to load.
  std::string plugin_path;
  // Arguments after the command name.
  std::vector<std::string> arguments;
};

struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  int (*run)(CommandContext& context);
};

// Commands, one per file under cli/.
int RunCreateDemo(CommandContext& context);
int RunCreateCatalogue(CommandContext& context);
int RunBind(CommandContext& context);
int RunAttach(CommandContext& context);
int RunDiagnose(CommandContext& context);
int RunMenu(CommandContext& context);
int RunSales(CommandContext& context);
int RunHostEvent(CommandContext& context);
int RunCheckShop(CommandContext& context);
int RunPreview(CommandContext& context);
int RunNewProduct(CommandContext& context);
int RunEditProduct(CommandContext& context);
int RunNewCustomer(CommandContext& context);
int RunEditCustomer(CommandContext& context);
int RunDefinition(CommandContext& context);

}  // namespace devhost
