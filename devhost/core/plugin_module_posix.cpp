// Loading the Linux build of the plug-in: its exports are the symbols
// shoplink_ordinal_<ordinal>.
#include <dlfcn.h>

#include <string>

#include "devhost/core/plugin_module.h"

namespace devhost {

std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    *error = "cannot load the plug-in " + path + ": " + (reason ? reason : "unknown error");
    return nullptr;
  }
  return std::unique_ptr<PluginModule>(new PluginModule(path, handle));
}

PluginModule::~PluginModule() {
  // The plug-in is unloaded with the process, as the host does.
}

Proc PluginModule::Export(std::uint16_t ordinal) const {
  std::string name = "shoplink_ordinal_" + std::to_string(ordinal);
  return reinterpret_cast<Proc>(dlsym(handle_, name.c_str()));
}

void* PluginModule::base_address() const {
  Dl_info info{};
  void* symbol = dlsym(handle_, "shoplink_ordinal_30001");
  if (symbol == nullptr || dladdr(symbol, &info) == 0) return nullptr;
  return info.dli_fbase;
}

}  // namespace devhost
