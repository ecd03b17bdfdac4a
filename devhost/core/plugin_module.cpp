/*
 * Each wrapper finds its export by ordinal on every call, casts it to a fixed signature and passes
 * the result through, so a -1 returned by the plug-in looks the same as a missing export.
 */
#include "devhost/core/plugin_module.h"

namespace devhost {

std::int32_t PluginModule::Attach(FeatureQuery entry, void* plugin_info) const {
  // The cast must match the export's parameters and calling convention, as the compiler cannot
  // check either.
  auto attach = reinterpret_cast<std::int32_t(SHOPLINK_HOSTCALL*)(FeatureQuery, void*)>(Export(30001));
  return attach ? attach(entry, plugin_info) : -1;
}

std::int32_t PluginModule::Activate(std::int32_t explain) const {
  auto activate = reinterpret_cast<std::int32_t(SHOPLINK_HOSTCALL*)(std::int32_t)>(Export(30008));
  return activate ? activate(explain) : -1;
}

std::int32_t PluginModule::Export30009() const {
  auto function = reinterpret_cast<std::int32_t(SHOPLINK_HOSTCALL*)()>(Export(30009));
  return function ? function() : -1;
}

std::int32_t PluginModule::Export30010(std::int32_t argument) const {
  auto function = reinterpret_cast<std::int32_t(SHOPLINK_HOSTCALL*)(std::int32_t)>(Export(30010));
  return function ? function(argument) : -1;
}

}  // namespace devhost
