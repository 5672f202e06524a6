#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli_support.h"
#include "commands.h"

namespace karvon::cli {

namespace {

struct TOscillatorsOptions {
    std::string Family;
    bool Catalogue = false;
};

void RunOscillators(const TOscillatorsOptions& options) {
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, FamilyFromName(options.Family));
    state->IntegerOscOnly = options.Catalogue ? 0 : 1;

    TUserOscStore user;
    if (options.Catalogue) LoadUserOscillators(user);

    // Written with "." so that every line is accepted as --osc by the other commands.
    for (const std::string& item : FillCrystalList(*state, user, '.')) std::cout << item << '\n';
}

}  // namespace

void AddOscillatorsCommand(CLI::App& app) {
    auto options = std::make_shared<TOscillatorsOptions>();
    CLI::App* command = app.add_subcommand("oscillators", "List the oscillator frequencies the window offers, one per line");
    AddFamilyOption(*command, options->Family);
    command->add_flag("--catalogue", options->Catalogue,
                      "standard frequencies and those of myosc.cfg in the current directory, instead of whole MHz");
    command->callback([options] { RunOscillators(*options); });
}

}  // namespace karvon::cli
