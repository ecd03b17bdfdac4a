/*
 * Prepares a run in a fixed order: folder, then store, then plug-in. The first step to fail prints
 * its reason and gives null.
 */
#include "devhost/cli/session.h"

#include <cstdio>

#include "devhost/core/installation.h"
#include "devhost/core/store/store.h"

namespace devhost {

std::unique_ptr<PluginModule> StartSession(const CommandContext& context, Folder folder) {
  std::string error;
  // Without a root, kAny skips the check; a given root goes through EnterInstallation whatever the
  // folder kind.
  bool entered = context.root.empty() ? (folder == Folder::kAny || CheckInstallation(".", &error))
                                      : EnterInstallation(context.root, &error);
  if (!entered) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return nullptr;
  }
  if (!store::LoadActiveStore(store::kStoreDirectoryName, &error)) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return nullptr;
  }
  std::unique_ptr<PluginModule> plugin = PluginModule::Load(context.plugin_path, &error);
  if (!plugin) std::fprintf(stderr, "devhost: %s\n", error.c_str());
  return plugin;
}

}  // namespace devhost
