#pragma once

namespace CLI {
class App;
}

namespace karvon::cli {

struct TCommandContext;

// The command line's one definition: the program's description and every
// command with its options. Help, manual pages and completions come from it.
void DefineCommands(CLI::App& app, TCommandContext& context);

// Runs one command line; returns the exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace karvon::cli
