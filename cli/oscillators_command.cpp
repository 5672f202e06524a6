#include <CLI/CLI.hpp>
#include <memory>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli_support.h"
#include "command_context.h"
#include "commands.h"

namespace karvon::cli {

namespace {

struct TOscillatorsOptions {
    std::string Family;
    bool Catalogue = false;
};

void RunOscillators(const TOscillatorsOptions& options, TCommandContext& context) {
    const TMcuFamily family = FamilyFromName(options.Family);
    std::ostream& out = context.Begin();
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, family);
    state->IntegerOscOnly = options.Catalogue ? 0 : 1;

    TUserOscStore user;
    if (options.Catalogue) LoadUserOscillators(user);

    // Written with "." so that every line is accepted as --osc by the other commands.
    for (const std::string& item : FillCrystalList(*state, user, '.')) out << item << '\n';
}

}  // namespace

void AddOscillatorsCommand(CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TOscillatorsOptions>();
    CLI::App* command = app.add_subcommand("oscillators", "List the oscillator frequencies the window offers, one per line");
    AddFamilyOption(*command, options->Family);
    command->add_flag("--catalogue", options->Catalogue,
                      "standard frequencies and those of myosc.cfg in the current directory, instead of whole MHz");
    AddOutputOptions(*command, context);
    command->callback([options, &context] { RunOscillators(*options, context); });
}

}  // namespace karvon::cli
