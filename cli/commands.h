#pragma once

namespace CLI {
class App;
}

namespace karvon::cli {

// The program's name, description, --version and every subcommand: the program
// parses with it, and the build writes the manual page and completions from it.
void DefineCommandLine(CLI::App& app);

// Each adds one subcommand whose callback does the work.
void AddBusesCommand(CLI::App& app);
void AddOscillatorsCommand(CLI::App& app);
void AddTableCommand(CLI::App& app);
void AddSettingsCommand(CLI::App& app);
void AddFindCommand(CLI::App& app);

}  // namespace karvon::cli
