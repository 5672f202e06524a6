#include <CLI/CLI.hpp>
#include <string>

#include "commands.h"
#include "packaging/build_info.h"

namespace karvon::cli {

void DefineCommandLine(CLI::App& app) {
    app.name("karvon-calc-cli");
    app.description("Karvon and Dorna PLL clock calculator: bus frequencies, register values, flash divider.");
    app.set_version_flag("--version", std::string("karvon-calc-cli ") + ProgramVersion, "Print the version and exit");
    app.require_subcommand(1);
    AddBusesCommand(app);
    AddOscillatorsCommand(app);
    AddTableCommand(app);
    AddSettingsCommand(app);
    AddFindCommand(app);
}

}  // namespace karvon::cli
