#pragma once

namespace CLI {
class App;
}

namespace karvon::cli {

// Each adds one subcommand whose callback does the work.
void AddBusesCommand(CLI::App& app);

}  // namespace karvon::cli
