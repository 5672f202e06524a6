#pragma once

namespace CLI {
class App;
}

namespace karvon::cli {

struct TCommandContext;

// Each adds one subcommand whose callback does the work and writes through context.
void AddBusesCommand(CLI::App& app, TCommandContext& context);
void AddOscillatorsCommand(CLI::App& app, TCommandContext& context);
void AddTableCommand(CLI::App& app, TCommandContext& context);
void AddSettingsCommand(CLI::App& app, TCommandContext& context);
void AddFindCommand(CLI::App& app, TCommandContext& context);

}  // namespace karvon::cli
