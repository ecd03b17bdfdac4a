// Loading shoplink.dll: its exports have ordinals and no names.
#include <windows.h>

#include <string>

#include "devhost/core/plugin_module.h"
#include "devhost/windows/host_front.h"

namespace devhost {

std::unique_ptr<PluginModule> PluginModule::Load(const std::string& path, std::string* error) {
  if (!windows::PrepareHost(error)) return nullptr;
  HMODULE handle = LoadLibraryA(path.c_str());
  if (handle == nullptr) {
    *error = "cannot load the plug-in " + path + ": error " + std::to_string(GetLastError());
    return nullptr;
  }
  // The plug-in bound while it loaded.
  windows::ObserveBinding();
  return std::unique_ptr<PluginModule>(new PluginModule(path, handle));
}

PluginModule::~PluginModule() {
  // The plug-in is unloaded with the process, as the host does.
}

Proc PluginModule::Export(std::uint16_t ordinal) const {
  return reinterpret_cast<Proc>(GetProcAddress(static_cast<HMODULE>(handle_), MAKEINTRESOURCEA(ordinal)));
}

void* PluginModule::base_address() const { return handle_; }

}  // namespace devhost
