/*
 * Hands the arguments to RunCommandLine and returns its exit code.
 */
#include "command_line.h"

int main(int argc, char** argv) { return karvon::cli::RunCommandLine(argc, argv); }
