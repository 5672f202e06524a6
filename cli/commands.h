#pragma once

namespace CLI {
class App;
}

namespace karvon::cli {

// Each adds one subcommand whose callback does the work.
void AddBusesCommand(CLI::App& app);
void AddOscillatorsCommand(CLI::App& app);
void AddTableCommand(CLI::App& app);
void AddSettingsCommand(CLI::App& app);
void AddFindCommand(CLI::App& app);

}  // namespace karvon::cli
