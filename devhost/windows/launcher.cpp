// devhost.exe: loads TORLEN.dll from its own folder, so that the plug-in
// finds the host module by name, and runs the command line inside it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using DevhostMainFn = int (*)(int, char**);

std::string HostModulePath() {
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, length < MAX_PATH ? length : 0);
  std::size_t separator = path.find_last_of("\\/");
  path.erase(separator == std::string::npos ? 0 : separator + 1);
  return path + "TORLEN.dll";
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = HostModulePath();
  HMODULE host = LoadLibraryA(path.c_str());
  if (host == nullptr) {
    std::fprintf(stderr, "devhost: cannot load the host module %s: error %lu\n", path.c_str(), GetLastError());
    return 1;
  }
  auto run = reinterpret_cast<DevhostMainFn>(reinterpret_cast<void (*)()>(GetProcAddress(host, "DevhostMain")));
  if (run == nullptr) {
    std::fprintf(stderr, "devhost: %s has no DevhostMain\n", path.c_str());
    return 1;
  }
  return run(argc, argv);
}
