// Linux side of the platform layer: the development host answers.
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frame/module_identity.h"
#include "platform/devhost_bridge.h"
#include "platform/platform.h"

// Resolved against the development host when the module is loaded. Weak, so
// that a process without a development host still loads the module and simply
// finds no host.
extern "C" __attribute__((weak)) const ShoplinkDevhostBridge* shoplink_devhost_bridge(void);

namespace shoplink::platform {
namespace {

const ShoplinkDevhostBridge* Bridge() {
  if (shoplink_devhost_bridge == nullptr) return nullptr;
  const ShoplinkDevhostBridge* bridge = shoplink_devhost_bridge();
  if (bridge == nullptr || bridge->version != SHOPLINK_DEVHOST_BRIDGE_VERSION) return nullptr;
  return bridge;
}

}  // namespace

ModuleHandle FindLoadedModule(const char* name) {
  const ShoplinkDevhostBridge* bridge = Bridge();
  return bridge ? bridge->find_loaded_module(name) : nullptr;
}

ProcAddress FindExportByOrdinal(ModuleHandle module, std::uint16_t ordinal) {
  const ShoplinkDevhostBridge* bridge = Bridge();
  return bridge ? bridge->find_export_by_ordinal(module, ordinal) : nullptr;
}

std::size_t ModuleFileName(ModuleHandle module, char* buffer, std::size_t capacity) {
  if (capacity == 0) return 0;
  Dl_info info{};
  const char* path = "";
  if (dladdr(module, &info) != 0 && info.dli_fname != nullptr) path = info.dli_fname;
  std::size_t length = std::strlen(path);
  if (length >= capacity) length = capacity - 1;
  std::memcpy(buffer, path, length);
  buffer[length] = '\0';
  return length;
}

bool DebuggerPresent() {
  const ShoplinkDevhostBridge* bridge = Bridge();
  return bridge != nullptr && bridge->debugger_present() != 0;
}

void DebugOutput(const char* text) {
  if (const ShoplinkDevhostBridge* bridge = Bridge()) bridge->debug_output(text);
}

void Pause(std::uint32_t milliseconds) {
  if (const ShoplinkDevhostBridge* bridge = Bridge()) bridge->pause(milliseconds);
}

const wchar_t* const* WideArguments() {
  const ShoplinkDevhostBridge* bridge = Bridge();
  return bridge ? bridge->wide_arguments() : nullptr;
}

int FormatWindowsText(char* buffer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(buffer, 1025, format, arguments);
  va_end(arguments);
  if (length < 0) {
    buffer[0] = '\0';
    return 0;
  }
  return length > 1024 ? 1024 : length;
}

}  // namespace shoplink::platform

namespace {

// The module's own handle on Linux: the base address the loader mapped it at.
void* OwnModuleBase() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnModuleBase), &info) == 0) return nullptr;
  return info.dli_fbase;
}

// Runs when the module is loaded, before the binding initialisers (which use
// the default priority).
__attribute__((constructor(101))) void EarlyAttach() {
  constexpr std::uint32_t kProcessAttach = 1;
  shoplink::frame::OnModuleLoad(OwnModuleBase(), kProcessAttach, nullptr);
}

}  // namespace
