// Win32 side of the platform layer.
#include <windows.h>

#include <cstdarg>
#include <cstdlib>

#include "frame/module_identity.h"
#include "platform/platform.h"

namespace shoplink::platform {

ModuleHandle FindLoadedModule(const char* name) { return reinterpret_cast<ModuleHandle>(GetModuleHandleA(name)); }

ProcAddress FindExportByOrdinal(ModuleHandle module, std::uint16_t ordinal) {
  FARPROC proc = GetProcAddress(static_cast<HMODULE>(module), MAKEINTRESOURCEA(ordinal));
  return reinterpret_cast<ProcAddress>(proc);
}

std::size_t ModuleFileName(ModuleHandle module, char* buffer, std::size_t capacity) {
  if (capacity == 0) return 0;
  DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), buffer, static_cast<DWORD>(capacity));
  if (length >= capacity) length = static_cast<DWORD>(capacity - 1);
  buffer[length] = '\0';
  return length;
}

bool DebuggerPresent() { return IsDebuggerPresent() != 0; }

void DebugOutput(const char* text) { OutputDebugStringA(text); }

void Pause(std::uint32_t milliseconds) { Sleep(milliseconds); }

const wchar_t* const* WideArguments() {
  wchar_t*** arguments = __p___wargv();
  if (arguments != nullptr && *arguments != nullptr) return *arguments;
  // A narrow program's runtime leaves the wide vector empty; parse the
  // command line the same way the runtime would.
  static wchar_t** parsed = nullptr;
  if (parsed == nullptr) {
    int count = 0;
    parsed = CommandLineToArgvW(GetCommandLineW(), &count);
  }
  return parsed;
}

int FormatWindowsText(char* buffer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int length = wvsprintfA(buffer, format, arguments);
  va_end(arguments);
  return length;
}

}  // namespace shoplink::platform

namespace {

// Runs on process attach before the C runtime initialises the module, so the
// module knows its name before the binding initialisers run.
void NTAPI EarlyAttachCallback(PVOID module, DWORD reason, PVOID reserved) {
  shoplink::frame::OnModuleLoad(module, reason, reserved);
}

}  // namespace

extern "C" {
// The loader calls the callbacks of this section before the module's entry
// point; the runtime's TLS directory collects them.
__attribute__((section(".CRT$XLB"), used)) PIMAGE_TLS_CALLBACK shoplink_early_attach = EarlyAttachCallback;
}
