// The few operating-system calls the plug-in makes, in one place.
//
// On Windows these are the Win32 functions themselves. On Linux the module is
// loaded by the development host, which answers them through the bridge of
// devhost_bridge.h. Nothing outside this folder includes <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shoplink::platform {

using ModuleHandle = void*;
using ProcAddress = void (*)();

// The handle of an already loaded module of that name, or null when the
// process has none (GetModuleHandleA).
ModuleHandle FindLoadedModule(const char* name);

// The export of `module` with that ordinal, or null. A null module asks the
// process's main executable (GetProcAddress with an ordinal).
ProcAddress FindExportByOrdinal(ModuleHandle module, std::uint16_t ordinal);

// The full file name of `module`, cut to fit `capacity` bytes with its NUL
// (GetModuleFileNameA). Returns the length written.
std::size_t ModuleFileName(ModuleHandle module, char* buffer, std::size_t capacity);

bool DebuggerPresent();
void DebugOutput(const char* text);

// Pauses the host's thread; the development host may scale the time.
void Pause(std::uint32_t milliseconds);

// The process's wide-character argument vector, or null when the runtime has
// none. The count comes from the host (GetArgCountRef).
const wchar_t* const* WideArguments();

// wsprintfA: formats into `buffer`, which holds at least 1025 bytes; output
// stops at 1024 characters. Returns the length written.
int FormatWindowsText(char* buffer, const char* format, ...);

}  // namespace shoplink::platform
