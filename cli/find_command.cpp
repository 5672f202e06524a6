/*
 * Searches one oscillator or a list of them for the bus frequencies nearest to a target, then
 * prints a table or writes the best row as a C header. AddFindCommand binds the command line to a
 * shared option record, and its callback passes that record to RunFind. RunFind parses the texts
 * into TFindInputs, runs the search in one calculator state and sends the rows to EntryTable or
 * HeaderFile. Two errors run side by side: the row's own from the 32-bit frequency, and an exact
 * one from decimals that decides --tolerance. Items, OscDecimals and the search's Fosc share one
 * index, the oscillator position.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "core/bus_list_text.h"
#include "core/extended.h"
#include "core/register_fragment.h"
#include "core/register_settings.h"
#include "entry_columns.h"
#include "header_file.h"
#include "typed_oscillator.h"
#include "output_table.h"
#include "session/exact_clock_error.h"
#include "session/find_search.h"
#include "session/find_steering.h"
#include "session/nearest_bus_search.h"
#include "steering_options.h"
#include "user_osc_file.h"

namespace karvon::cli {

namespace {

// Above this error a header made without --tolerance gets a warning.
constexpr TDecimalRatio OnePpm{1, 1};

// The --count word that asks for every entry.
constexpr std::string_view EveryRow = "all";

// Numbers stay as typed, because the same text is read both as a rounded value and as an exact
// decimal and is quoted back in error messages. An empty optional means that the option was not
// given.
struct TFindOptions {
    std::string Family;
    std::string Target;
    std::optional<std::string> Osc;
    bool Catalogue = false;
    std::optional<std::string> OscFile;
    std::optional<std::string> Tolerance;
    std::string Count = "10";
    std::string Format = "text";
    std::string Prefix;
    bool Wide = false;
    TSteeringOptions Steering;
};

// What the sweep starts from, read and checked once.
struct TFindInputs {
    TMcuFamily Family = mfKarvon;
    // The search works with this value; ExactTarget is read from the same text without rounding
    // and serves the exact ppm and the printed target.
    Extended Target{};
    TDecimalRatio ExactTarget;
    std::vector<std::string> Items;          // the oscillator items, in list order
    std::vector<TDecimalRatio> OscDecimals;  // by item position
};

// The error of the row's clock itself: its dividers on the oscillator's decimal value.
TExactPpm ExactPpmOf(const TFindInputs& inputs, const TNearBus& row) {
    // Needs OscDecimals filled for the row's position. It reads only OscPosition and Entry, so the
    // tolerance test can pass a row made of those two alone.
    return {inputs.OscDecimals[row.OscPosition], BusClockRatio(inputs.Family, row.Entry), inputs.ExactTarget};
}

// The oscillator items to sweep: the one typed with --osc, or a list.
std::vector<std::string> OscillatorItems(TCalculatorState& state, const TFindOptions& options,
                                         const std::optional<TTypedOscillator>& typed, TDepfile& depfile) {
    // This comes before the early return, so it also runs for a typed oscillator, whose one-item
    // list does not use the result.
    const TUserOscStore user = CatalogueUserOscillators(options.Catalogue, options.OscFile, depfile);
    if (typed) return {typed->Item};
    return FindOscillatorItems(state, options.Catalogue, user);
}

// The oscillators' decimal values by position, which the exact error starts
// from: the value typed with --osc, all its digits, or each list item.
std::vector<TDecimalRatio> OscillatorDecimals(const std::optional<TTypedOscillator>& typed,
                                              const std::vector<std::string>& items) {
    // One element is enough: OscillatorItems returns a single item for a typed oscillator, so
    // position 0 is the only one.
    if (typed) return {typed->Exact};
    std::vector<TDecimalRatio> decimals;
    for (const std::string& item : items) decimals.push_back(ExactDecimalOf("--osc", item));
    return decimals;
}

// Without --tolerance every error is accepted.
std::optional<TDecimalRatio> ToleranceOf(const TFindOptions& options) {
    if (!options.Tolerance) return std::nullopt;
    // The text is read twice: this value serves the sign check only, and the limit handed back is
    // the exact decimal. Zero is accepted.
    const Extended tolerance = NamedNumber("--tolerance", *options.Tolerance);
    if (!(tolerance >= Widen(0.0)))
        throw TCliError("--tolerance: " + *options.Tolerance + " ppm is negative", UsageExitCode);
    return ExactDecimalOf("--tolerance", *options.Tolerance);
}

// A whole number of rows from 1, or all in any case.
std::size_t CountOf(const TFindOptions& options) {
    const std::string& text = options.Count;
    // The largest size_t stands for no limit. A typed number cannot collide with it, because the
    // digits below are held to the range of int.
    if (LowerCase(text) == EveryRow) return std::numeric_limits<std::size_t>::max();
    std::size_t count = 0;
    for (char c : text) {
        // The size is tested before each multiplication, so long input stops early instead of
        // wrapping around. With a 32-bit int and a 64-bit size_t, 99999999999 reaches 9999999999
        // after ten digits and is reset to 0 at the eleventh. Signs, points and spaces end here
        // too.
        if (c < '0' || c > '9' || count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            count = 0;
            break;
        }
        count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    // Zero covers an empty text, a typed 0 and the reset above. The second test catches a number
    // that passes the limit with its last digit, such as 2147483648 for a 32-bit int, since the
    // loop ends before looking at it again.
    if (count == 0 || count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw TCliError("--count: '" + text + "' is not a number of rows: a whole number from 1, or " +
                            std::string(EveryRow),
                        UsageExitCode);
    return count;
}

// What an empty search means: no entry at all, none within the tolerance (the
// nearest meeting the other constraints is named), or none meeting the constraints.
[[noreturn]] void RefuseEmpty(const TNearBusSearch& search, const TFindOptions& options, const TFindInputs& inputs,
                              TCalculatorState& state) {
    // Comes first because without a single entry neither the tolerance nor the constraints can be
    // the reason.
    if (search.BusEntries == 0)
        throw TCliError("the oscillators searched give no bus frequency at all", NoMatchExitCode);
    if (options.Tolerance) {
        // Searches again for one row under the same steering options but without the tolerance
        // filter. A row found here shows that the tolerance emptied the first search, and its
        // exact error tells the user how far to widen it.
        const TNearBusSearch nearest = FindNearestBuses(state, inputs.Items, inputs.Target, 1,
                                                        SteeringOf(options.Steering, inputs.Family), inputs.OscDecimals);
        if (!nearest.Rows.empty()) {
            const TNearBus& row = nearest.Rows.front();
            throw TCliError("no bus frequency within " + *options.Tolerance + " ppm of " + options.Target +
                                " MHz; the nearest is " + BusListText(row.Entry.BusFreq) + " MHz from oscillator " +
                                inputs.Items[row.OscPosition] + " at " + ExactPpmOf(inputs, row).Text() + " ppm",
                            NoMatchExitCode);
        }
    }
    // Reached without --tolerance, or when the search without it found nothing either, so the
    // remaining constraints are named.
    throw TCliError("no divider setting of the oscillators searched meets " + ConstraintsText(options.Steering),
                    NoMatchExitCode);
}

void RunFind(const TFindOptions& options, TCommandContext& context) {
    TFindInputs inputs;
    inputs.Family = FamilyFromName(options.Family);
    // One state for the whole sweep: its two tables take 8 MB.
    auto state = std::make_unique<TCalculatorState>();
    // The family goes first, because FindTarget is given the state's active profile to check the
    // target against.
    SelectFamily(*state, inputs.Family);
    inputs.Target = FindTarget("--target", options.Target, state->ActiveProfile);
    inputs.ExactTarget = ExactDecimalOf("--target", options.Target);
    const std::optional<TDecimalRatio> tolerance = ToleranceOf(options);
    // The word c is caught here, in any case, and never reaches OutputFormatFromName. Text is then
    // only a filler value, as the header branch returns before the table is written.
    const bool fragment = LowerCase(options.Format) == "c";
    const TOutputFormat format = fragment ? TOutputFormat::Text : OutputFormatFromName(options.Format);
    std::optional<TTypedOscillator> typed;
    if (options.Osc) typed = TypedOscillator(*options.Osc);
    inputs.Items = OscillatorItems(*state, options, typed, context.Depfile);
    inputs.OscDecimals = OscillatorDecimals(typed, inputs.Items);
    // Stays empty without --tolerance, which SteeringOf takes as no extra test. The lambda refers
    // to inputs, so inputs must outlive the steering, and Items and OscDecimals must be filled
    // before the search calls it.
    std::function<bool(std::size_t, float, const TPllCandidate&)> withinTolerance;
    if (tolerance)
        withinTolerance = [&inputs, tolerance](std::size_t position, float, const TPllCandidate& setting) {
            // The float frequency is ignored on purpose: the tolerance is judged on the
            // oscillator's decimal value, so a row can pass or fail differently from what its
            // 32-bit ppm suggests.
            return ExactPpmOf(inputs, {.OscPosition = position, .Entry = setting}).Within(*tolerance);
        };
    const TRowSteering steering = SteeringOf(options.Steering, inputs.Family, withinTolerance);
    std::ostream& out = context.Begin();

    TNearBusSearch search = FindNearestBuses(*state, inputs.Items, inputs.Target, CountOf(options), steering, inputs.OscDecimals);
    // RefuseEmpty does not return, so everything below may rely on at least one row.
    if (search.Rows.empty()) RefuseEmpty(search, options, inputs, *state);
    // Cut before FindNotes, so that the notes concern only the row the header is made from.
    if (fragment) search.Rows.resize(1);
    PrintNotes(FindNotes(search, inputs.Family));

    if (fragment) {
        const TNearBus& best = search.Rows.front();
        // Fosc is indexed by oscillator position, not by row.
        const float fosc = search.Fosc[best.OscPosition];
        const TRegisterSettings settings = RegisterSettingsOf(inputs.Family, fosc, best.Entry);
        if (!settings.FdivWarning.empty()) PrintWarning(settings.FdivWarning);
        if (!settings.HasFdiv) PrintNote(NvmBelowOneMhzMessage);
        const TExactPpm error = ExactPpmOf(inputs, best);
        // A header is taken as it is: an error nobody bounded is said aloud.
        if (!tolerance && !error.Within(OnePpm))
            PrintWarning("the header's bus clock is " + error.Text() + " ppm from the target " + options.Target +
                         " MHz; --tolerance sets the largest error accepted");
        // From here the name means the header text and hides the bool tested above. A typed
        // oscillator adds its exact text to the fragment's data, a list item an empty string.
        const std::string fragment =
            RegisterFragment(inputs.Family, inputs.Items[best.OscPosition], BusListText(best.Entry.BusFreq), settings,
                             {options.Prefix, best.Entry, typed ? typed->ExactText : std::string(),
                              PlainDecimalText(inputs.ExactTarget), error.PpbText()});
        out << HeaderFile(options.Prefix, context.Arguments, fragment);
        return;
    }

    const TEntryColumns columns = ShownColumns(Join({OscColumns(), IndexColumns(), BusColumns(), PpmColumns(),
                                                     DividerColumns(), RegisterColumns(), WarningColumns(),
                                                     ExactPpmColumns()}),
                                               format, options.Wide,
                                               {"bits", "ppm", "synr", "refdv", "postdiv", "VCO", "REFCLK", "LOCK"});
    // Kept outside the callback because each row holds a pointer to it. The callback overwrites it
    // for the next row, so a row must be used before another is requested.
    TRegisterSettings settings;
    WriteTable(out,
               EntryTable(columns, search.Rows.size(),
                          [&](std::size_t r, TEntryRow& row) {
                              // Rows are ordered by the search, not by oscillator, so the lookups
                              // below go through OscPosition and not through r.
                              const TNearBus& near = search.Rows[r];
                              settings = RegisterSettingsOf(inputs.Family, search.Fosc[near.OscPosition], near.Entry);
                              row = {near.BusIndex, near.Entry, &settings, inputs.Items[near.OscPosition],
                                     near.ErrorPpm, ExactPpmOf(inputs, near).Text()};
                          }),
               format,
               TJson{{"family", FamilyName(inputs.Family)},
                     {"oscillator", typed ? DecimalCell(typed->ExactText).JsonValue() : TJson(nullptr)},
                     {"catalogue", options.Catalogue},
                     {"target", DecimalCell(PlainDecimalText(inputs.ExactTarget)).JsonValue()}});
}

}  // namespace

// The parser writes into the option record after this function has returned, so the callback holds
// a shared_ptr that keeps it alive. The context is held by reference and must outlive the parsing.
void AddFindCommand(CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TFindOptions>();
    CLI::App* command = app.add_subcommand(
        "find", "The bus frequencies nearest to a target, over one oscillator or a whole oscillator list");
    AddFamilyOption(*command, options->Family);
    command->add_option("--target", options->Target,
                        "wanted bus frequency in MHz, within the family's bus range, e.g. 24 or 33.333")
        ->type_name("MHZ")
        ->required();
    CLI::Option* osc =
        command->add_option("--osc", options->Osc, "only this oscillator frequency in MHz")->type_name("MHZ");
    CLI::Option* catalogue = command->add_flag(
        "--catalogue", options->Catalogue,
        "every standard frequency and those of myosc.cfg in the current directory (or --osc-file), instead of whole MHz");
    // A typed oscillator and the catalogue are rival sources of the items, so giving both is a
    // parse error.
    osc->excludes(catalogue);
    AddOscFileOption(*command, options->OscFile);
    command->add_option("--tolerance", options->Tolerance,
                        "largest error in ppm of the clock itself (the exact_ppm column, not the ppm of the "
                        "32-bit value); exit code 1 when no bus frequency is within it")
        ->type_name("PPM");
    // Bound as text because it may be a word; CountOf checks it when the command runs.
    command->add_option("--count", options->Count, "most rows to show (from 1), or all for every entry")
        ->type_name("N|" + std::string(EveryRow))
        ->capture_default_str();
    AddFormatOption(*command, options->Format, {"c"})->description(
        "output format: text, tsv, json (an object with family, oscillator, catalogue, target and the rows), or c "
        "(the best row as a C header)");
    AddWideOption(*command, options->Wide);
    AddSteeringOptions(*command, options->Steering);
    AddPrefixOption(*command, options->Prefix);
    // These names are written by hand, so a change to the columns in RunFind must be repeated
    // here.
    command->footer(
        "Columns (TSV header; JSON keys in brackets where they differ): osc oscillator item, index place in its bus "
        "list, bus and bits the bus item and its 32-bit value, ppm the error of the 32-bit bus frequency against "
        "the target, synr refdv postdiv the dividers, SYNR REFDV POSTDIV [synr_register refdv_register "
        "postdiv_register] the register values, VCO REFCLK [vco refclk] in MHz, LOCK [lock_time] in us, FDIV "
        "[fdiv_register], warning the flash clock where no FDIV fits, exact_ppm the error of the clock itself: "
        "the dividers applied to the oscillator's decimal value (as typed with --osc, else the list item) "
        "against the target's, exactly, to three decimals.");
    AddOutputOptions(*command, context);
    command->callback([options, &context] { RunFind(*options, context); });
}

}  // namespace karvon::cli
