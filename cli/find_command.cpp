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
#include "nearest_bus_search.h"
#include "output_table.h"

namespace karvon::cli {

namespace {

// The --count word that asks for every entry.
constexpr std::string_view EveryRow = "all";

struct TFindOptions {
    std::string Family;
    std::string Target;
    std::optional<std::string> Osc;
    bool Catalogue = false;
    std::optional<std::string> Tolerance;
    std::string Count = "10";
    std::string Format = "text";
    std::string Prefix;
};

// The oscillator items to sweep, in list order. An item text listed twice (the
// catalogue has one) would only repeat the rows of its first listing, so it is swept once.
std::vector<std::string> OscillatorItems(TCalculatorState& state, const TFindOptions& options) {
    if (options.Osc) return {OscillatorItemText("--osc", *options.Osc)};
    state.IntegerOscOnly = options.Catalogue ? 0 : 1;
    TUserOscStore user;
    if (options.Catalogue) LoadUserOscillators(user);
    std::vector<std::string> items;
    for (std::string& item : FillCrystalList(state, user, '.'))
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(std::move(item));
    return items;
}

// A target outside the family's bus range has no entry that could come near it.
Extended TargetWithinBusRange(const std::string& text, const TFamilyProfile& profile) {
    const Extended target = OptionNumber("--target", text);
    if (!(target >= Widen(profile.BusMin) && target <= Widen(profile.BusMax)))
        throw TCliError("--target: " + text + " MHz is outside the " + FamilyName(profile.Family) + " bus range, " +
                            MegahertzText(profile.BusMin) + " to " + MegahertzText(profile.BusMax) + " MHz",
                        UsageExitCode);
    return target;
}

// Without --tolerance every error is accepted.
Extended ToleranceOf(const TFindOptions& options) {
    if (!options.Tolerance) return ExtendedInfinity();
    const Extended tolerance = OptionNumber("--tolerance", *options.Tolerance);
    if (!(tolerance >= Widen(0.0))) throw TCliError("tolerance " + *options.Tolerance + " ppm is negative", UsageExitCode);
    return tolerance;
}

std::size_t CountOf(const TFindOptions& options) {
    if (options.Count == EveryRow) return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(std::stoll(options.Count));
}

// The rows lie nearest first, so those within the tolerance are a leading run.
void DropRowsOutside(std::vector<TNearBus>& rows, Extended tolerance, const TFindOptions& options,
                     const std::vector<std::string>& items) {
    const auto outside = std::find_if(rows.begin(), rows.end(),
                                      [&](const TNearBus& row) { return Abs(row.ErrorPpm) > tolerance; });
    if (outside == rows.begin()) {
        const TNearBus& nearest = rows.front();
        throw TCliError("no bus frequency within " + *options.Tolerance + " ppm of " + options.Target +
                            " MHz; the nearest is " +
                            BusListText(nearest.Entry.BusFreq) + " MHz from oscillator " +
                            items[nearest.OscPosition] + " at " + PpmText(nearest.ErrorPpm) + " ppm",
                        NoMatchExitCode);
    }
    rows.erase(outside, rows.end());
}

// Each advisory message once, for the oscillators of the rows shown only: a sweep
// chooses hundreds of oscillators and most of their messages concern no row.
void PrintNotesOfRows(const TNearBusSearch& search, TMcuFamily family) {
    std::vector<std::string_view> printed;
    auto printOnce = [&](std::string_view message) {
        if (message.empty() || std::find(printed.begin(), printed.end(), message) != printed.end()) return;
        printed.push_back(message);
        PrintNote(message);
    };
    for (const TNearBus& row : search.Rows) {
        for (std::string_view message : search.Choices[row.OscPosition].Messages()) printOnce(message);
        printOnce(FamilyRangeNote(family, search.Fosc[row.OscPosition]));
    }
}

void RunFind(const TFindOptions& options, TCommandContext& context) {
    const TMcuFamily family = FamilyFromName(options.Family);
    // One state for the whole sweep: its two tables take 8 MB.
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, family);
    const Extended target = TargetWithinBusRange(options.Target, state->ActiveProfile);
    const Extended tolerance = ToleranceOf(options);
    const bool fragment = LowerCase(options.Format) == "c";
    const TOutputFormat format = fragment ? TOutputFormat::Text : OutputFormatFromName(options.Format);
    const std::vector<std::string> items = OscillatorItems(*state, options);
    std::ostream& out = context.Begin();

    TNearBusSearch search = FindNearestBuses(*state, items, target, CountOf(options));
    if (search.Rows.empty())
        throw TCliError("the oscillators searched give no bus frequency at all", NoMatchExitCode);
    DropRowsOutside(search.Rows, tolerance, options, items);
    if (fragment) search.Rows.resize(1);
    PrintNotesOfRows(search, family);

    if (fragment) {
        const TNearBus& best = search.Rows.front();
        const float fosc = search.Fosc[best.OscPosition];
        const TRegisterSettings settings = RegisterSettingsOf(family, fosc, best.Entry);
        if (!settings.FdivWarning.empty()) PrintNote(settings.FdivWarning);
        if (!settings.HasFdiv) PrintNote(NvmBelowOneMhzMessage);
        out << RegisterFragment(family, items[best.OscPosition], BusListText(best.Entry.BusFreq), settings,
                                {options.Prefix, best.Entry});
        return;
    }

    const TEntryColumns columns = Join({OscColumns(), IndexColumns(), BusColumns(), PpmColumns(), DividerColumns(),
                                        RegisterColumns(), WarningColumns()});
    TRegisterSettings settings;
    WriteTable(out,
               EntryTable(columns, search.Rows.size(),
                          [&](std::size_t r, TEntryRow& row) {
                              const TNearBus& near = search.Rows[r];
                              settings = RegisterSettingsOf(family, search.Fosc[near.OscPosition], near.Entry);
                              row = {near.BusIndex, near.Entry, &settings, items[near.OscPosition], near.ErrorPpm};
                          }),
               format);
}

}  // namespace

void AddFindCommand(CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TFindOptions>();
    CLI::App* command = app.add_subcommand(
        "find", "The bus frequencies nearest to a target, over one oscillator or a whole oscillator list");
    AddFamilyOption(*command, options->Family);
    command->add_option("--target", options->Target,
                        "wanted bus frequency in MHz, within the family's bus range, e.g. 24 or 33.333")
        ->required();
    CLI::Option* osc = command->add_option("--osc", options->Osc, "only this oscillator frequency in MHz");
    CLI::Option* catalogue = command->add_flag(
        "--catalogue", options->Catalogue,
        "every standard frequency and those of myosc.cfg in the current directory, instead of whole MHz");
    osc->excludes(catalogue);
    command->add_option("--tolerance", options->Tolerance,
                        "largest error in ppm; exit code 1 when no bus frequency is within it");
    command->add_option("--count", options->Count, "most rows to show, or all for every entry")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()) | CLI::IsMember({std::string(EveryRow)}))
        ->capture_default_str();
    AddFormatOption(*command, options->Format, {"c"})->description(
        "output format: text, tsv, json (the rows), or c (the best row as a C header fragment)");
    AddPrefixOption(*command, options->Prefix);
    AddOutputOptions(*command, context);
    command->callback([options, &context] { RunFind(*options, context); });
}

}  // namespace karvon::cli
