#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

#include "catalogue/crystal_list.h"
#include "catalogue/new_oscillator.h"
#include "catalogue/user_osc_store.h"
#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "session/family_names.h"
#include "user_osc_file.h"

namespace karvon::cli {

namespace {

struct TOscillatorsOptions {
    std::string Family;
    bool Catalogue = false;
    std::optional<std::string> Add;
    std::optional<std::string> OscFile;
};

void ListOscillators(const TOscillatorsOptions& options, TCommandContext& context) {
    if (options.Family.empty()) throw TCliError("oscillators needs --family (or --add)", UsageExitCode);
    const TMcuFamily family = FamilyFromName(options.Family);
    const TUserOscStore user = CatalogueUserOscillators(options.Catalogue, options.OscFile, context.Depfile);
    std::ostream& out = context.Begin();
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, family);
    state->IntegerOscOnly = options.Catalogue ? 0 : 1;

    // Written with "." so that every line is accepted as --osc by the other commands.
    for (const std::string& item : FillCrystalList(*state, user, '.')) out << item << '\n';
}

// The families whose --catalogue list shows value: "karvon and dorna", "karvon"; empty for none.
std::string FamiliesListing(float value) {
    std::string names;
    for (TMcuFamily family : {mfKarvon, mfDorna}) {
        if (!InCatalogueRange(ProfileOf(family), value)) continue;
        if (!names.empty()) names += " and ";
        names += FamilyKey(family);
    }
    return names;
}

// The add-oscillator dialog's checks, messages and limit, on myosc.cfg in the
// current directory or the --osc-file, with a value refused that would list like
// an item already there; what the dialog shows as a message ends the command as an error.
void AddOscillator(const std::string& text, const std::optional<std::string>& oscFile, TCommandContext& context) {
    // An output file would be made empty: --add prints nothing but its note.
    if (context.OutputFile)
        throw TCliError("-o: --add writes " + std::string(UserOscFileName) + " only and has no output for a file",
                        UsageExitCode);
    const float value = StoreFloat(NamedNumber("--add", text));
    context.Begin();
    const std::filesystem::path file = UserOscPath(oscFile);
    TUserOscStore loaded;
    LoadUserOscillators(loaded, file);
    const TNewOscResult result = AddNewOscillator(value, loaded, TNewOscMatch::SameItemText, file);
    if (result.Outcome == TNewOscOutcome::SaveFailed) throw TCliError(result.Message, OutputExitCode);
    if (result.Outcome != TNewOscOutcome::Added) throw TCliError(FoldedLines(result.Message), NoMatchExitCode);
    std::string note = CrystalItemText(value, '.') + " MHz added to " + file.string();
    if (const std::string families = FamiliesListing(value); !families.empty())
        note += "; --catalogue lists it for " + families + " from now on";
    PrintNote(note);
}

}  // namespace

void AddOscillatorsCommand(CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TOscillatorsOptions>();
    CLI::App* command = app.add_subcommand(
        "oscillators", "List the oscillator frequencies the window offers, one per line, or add one of your own");
    CLI::Option* family = AddFamilyOption(*command, options->Family);
    family->required(false);
    CLI::Option* catalogue = command->add_flag(
        "--catalogue", options->Catalogue,
        "standard frequencies and those of myosc.cfg in the current directory (or --osc-file), instead of whole MHz");
    CLI::Option* add = command->add_option(
        "--add", options->Add,
        "append this frequency in MHz to myosc.cfg in the current directory (or --osc-file), with the checks of the window's "
        "Add New Osc dialog (2 to 50 MHz, not listed yet, room left); exit code 1 when one refuses it");
    add->option_text("MHZ")->excludes(family)->excludes(catalogue);
    AddOscFileOption(*command, options->OscFile);
    AddOutputOptions(*command, context);
    command->callback([options, &context] {
        if (options->Add)
            AddOscillator(*options->Add, options->OscFile, context);
        else
            ListOscillators(*options, context);
    });
}

}  // namespace karvon::cli
