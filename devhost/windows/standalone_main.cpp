// devhost-standalone.exe: the development host with the operations in the
// program itself, exported by ordinal from the .exe. No module "TORLEN" is
// loaded, so the plug-in looks its operations up in the main program.
#include "devhost/cli/cli.h"
#include "devhost/core/host_state.h"

int main(int argc, char** argv) {
  devhost::Options().host_module_loaded = false;
  return devhost::RunDevhost(argc, argv);
}
