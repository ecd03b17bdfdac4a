/*
 * Hands the arguments to RunDevhost, whose result becomes the exit status.
 */
#include "devhost/cli/cli.h"

int main(int argc, char** argv) { return devhost::RunDevhost(argc, argv); }
