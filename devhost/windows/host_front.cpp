#include "devhost/windows/host_front.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devhost/core/host_state.h"
#include "devhost/core/operation_table.h"
#include "frame/host_ordinals.h"

namespace devhost::windows {
namespace {

// OutputDebugStringA raises this exception for a debugger to take; without a
// debugger its own handler swallows it. A vectored handler sees it first.
LONG CALLBACK CollectDebugOutput(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < 2) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
  std::size_t length = static_cast<std::size_t>(record->ExceptionInformation[0]);
  // The length counts the terminating NUL.
  if (text != nullptr && length > 0) DebuggerOutput().emplace_back(text, length - 1);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// IsDebuggerPresent reads this flag of the process environment block. The
// block's address is at fs:0x30 (read directly: GCC 12 warns about the
// header's NtCurrentTeb).
void ReportDebugger() {
  PEB* peb = nullptr;
  asm volatile("movl %%fs:0x30, %0" : "=r"(peb));
  peb->BeingDebugged = 1;
  AddVectoredExceptionHandler(1, CollectDebugOutput);
}

// The plug-in reads the process's own wide argument vector on Windows, so the
// host's argument count must be that vector's. The values of --process-arg
// are part of that command line and so reach the plug-in too.
void UseProcessArguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return;
  std::vector<std::wstring>& host_arguments = Options().arguments;
  host_arguments.assign(arguments, arguments + count);
  LocalFree(arguments);
}

}  // namespace

bool PrepareHost(std::string* error) {
  HostOptions& options = Options();
  if (!options.omitted_ordinals.empty()) {
    *error =
        "--omit: on Windows the host module exports what it was built with; "
        "run the devhost.exe of missing-ordinals\\, whose TORLEN.dll lacks ten ordinals";
    return false;
  }
  bool host_module = GetModuleHandleA("TORLEN") != nullptr;
  if (host_module != options.host_module_loaded) {
    *error = host_module ? "--no-host-module: this program runs with TORLEN.dll loaded; run devhost-standalone.exe"
                         : "this program carries the host operations itself: no module TORLEN is loaded";
    return false;
  }
  if (options.pause_scale != 1.0) {
    *error = "--pause-scale: on Windows the plug-in pauses with Sleep itself, at full length";
    return false;
  }
  if (!options.ca_file.empty()) {
    *error = "--ca-file: on Windows HTTPS trusts the Windows certificate store; add the CA to its trusted roots";
    return false;
  }
  if (options.debugger_attached && !IsDebuggerPresent()) ReportDebugger();
  UseProcessArguments();
  return true;
}

void ObserveBinding() {
  // The plug-in's own steps: the module by name, its feature entry, then
  // every operation with the same handle (null: the main program).
  HMODULE host = GetModuleHandleA("TORLEN");
  BindingObservation& binding = Binding();
  auto look_up = [&](std::uint16_t ordinal) {
    bool found = GetProcAddress(host, MAKEINTRESOURCEA(ordinal)) != nullptr;
    (found ? binding.found : binding.refused).push_back(ordinal);
  };
  if (host != nullptr) look_up(SHOPLINK_HOST_FEATURE_QUERY_ORDINAL);
  std::size_t count = 0;
  const Operation* operations = Operations(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (operations[i].ordinal != SHOPLINK_HOST_FEATURE_QUERY_ORDINAL) look_up(operations[i].ordinal);
  }
}

}  // namespace devhost::windows
