// The devhost command line.
#pragma once

namespace devhost {

// Runs the command line; returns the process exit code.
int RunDevhost(int argc, char** argv);

}  // namespace devhost
