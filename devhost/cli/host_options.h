// Command-line options that make the development host play a host that does
// not fit the plug-in, and options of its user interface.
#pragma once

namespace devhost {

// Parses the option at argv[*index] when it is one of these, moving *index
// past its value. Returns 1 when parsed, 0 when the option is not one of
// these, -1 (after saying why) when its value is wrong.
int ParseHostOption(int argc, char** argv, int* index);

// The lines of --help for these options.
void PrintHostOptionsHelp();

}  // namespace devhost
