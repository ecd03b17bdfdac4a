// The plug-in as the host loads it: a module whose four exports are reached
// by ordinal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devhost/core/operation_table.h"
#include "platform/calling_convention.h"

namespace devhost {

using FeatureQuery = std::uint32_t(SHOPLINK_HOSTCALL*)(std::int32_t, std::int32_t);

class PluginModule {
 public:
  // Loads the module; on failure returns null and says why in `error`.
  static std::unique_ptr<PluginModule> Load(const std::string& path, std::string* error);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // The export with that ordinal, or null.
  Proc Export(std::uint16_t ordinal) const;

  const std::string& path() const { return path_; }
  // The loader's handle of the module (the plug-in's own instance).
  void* handle() const { return handle_; }
  void* base_address() const;

  // The exports, called as the host calls them. A missing export answers -1.
  std::int32_t Attach(FeatureQuery entry, void* plugin_info) const;
  std::int32_t Detach() const { return Attach(nullptr, nullptr); }
  std::int32_t Activate(std::int32_t explain) const;
  std::int32_t Export30009() const;
  std::int32_t Export30010(std::int32_t argument) const;

 private:
  PluginModule(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
  std::string path_;
  void* handle_;
};

}  // namespace devhost
