// TORLEN.dll: the development host as the host module. Its operations are
// exported by ordinal (the generated .def); DevhostMain is the one named
// export, through which a launcher runs the command line.
#include "devhost/cli/cli.h"

extern "C" int DevhostMain(int argc, char** argv) { return devhost::RunDevhost(argc, argv); }
