/*
 * Finds the running program's own file and puts the platform's module name in place of its file
 * name, without checking that the module exists.
 */
#include "devhost/cli/plugin_location.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace devhost {

std::string DefaultPluginPath(const char* argv0) {
  namespace fs = std::filesystem;
  fs::path program;
#if defined(_WIN32)
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  program = length ? fs::path(std::string(buffer, length)) : fs::path(argv0);
  const char* module = "shoplink.dll";
#else
  std::error_code code;
  program = fs::read_symlink("/proc/self/exe", code);
  // If the link cannot be read, argv0 is resolved against the current directory.
  if (code) program = fs::absolute(argv0, code);
  const char* module = "libshoplink.so";
#endif
  return (program.parent_path() / module).string();
}

}  // namespace devhost
