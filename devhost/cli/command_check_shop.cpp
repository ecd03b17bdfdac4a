/*
 * Runs the shop connection checks on an installation and prints them as a table, with a hint under
 * each failed row. Exit code 2 means wrong arguments, and 1 means an unusable installation or a
 * failed check.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devhost/cli/command.h"
#include "devhost/core/installation.h"
#include "devhost/core/shop_check/shop_check.h"

namespace devhost {

int RunCheckShop(CommandContext& context) {
  // Zero stands for no --set given and is passed on as such to CheckShop.
  int only_set = 0;
  for (std::size_t i = 0; i < context.arguments.size(); ++i) {
    const std::string& argument = context.arguments[i];
    if (argument == "--set" && i + 1 < context.arguments.size()) {
      only_set = std::atoi(context.arguments[++i].c_str());
      // Text that is not a number becomes 0 in atoi, so this range test refuses it as well.
      if (only_set < 1 || only_set > 3) {
        std::fprintf(stderr, "devhost: --set takes 1, 2 or 3\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "devhost: check-shop takes only --set N\n");
      return 2;
    }
  }
  std::string error;
  // Without --root the current directory is checked in place, and with it the given folder is
  // entered.
  if (!(context.root.empty() ? CheckInstallation(".", &error) : EnterInstallation(context.root, &error))) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return 1;
  }
  const std::vector<ShopCheckResult> results = CheckShop(only_set);
  bool all_passed = true;
  std::printf("%-4s %-32s %-6s %s\n", "set", "check", "result", "detail");
  for (const ShopCheckResult& result : results) {
    all_passed = all_passed && result.passed;
    std::printf("%-4d %-32s %-6s %s\n", result.server_set, result.check.c_str(), result.passed ? "ok" : "FAILED",
                result.detail.c_str());
    if (!result.passed) std::printf("%-4s %-32s %-6s -> %s\n", "", "", "", result.hint.c_str());
  }
  std::printf("%s\n", all_passed ? "Every check passed." : "Some checks failed; see the hints above.");
  return all_passed ? 0 : 1;
}

}  // namespace devhost
