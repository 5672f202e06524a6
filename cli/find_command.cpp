#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli_support.h"
#include "commands.h"
#include "core/bus_list_text.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "nearest_bus_search.h"
#include "output_table.h"

namespace karvon::cli {

namespace {

constexpr int NoMatchExitCode = 1;

struct TFindOptions {
    std::string Family;
    std::string Target;
    std::optional<std::string> Osc;
    bool Catalogue = false;
    std::optional<std::string> Tolerance;
    int Count = 10;
    std::string Format = "text";
};

// The oscillator items to sweep, in list order. An item text listed twice (the
// catalogue has one) would only repeat the rows of its first listing, so it is swept once.
std::vector<std::string> OscillatorItems(TCalculatorState& state, const TFindOptions& options) {
    if (options.Osc) return {OscillatorItemText(*options.Osc)};
    state.IntegerOscOnly = options.Catalogue ? 0 : 1;
    TUserOscStore user;
    if (options.Catalogue) LoadUserOscillators(user);
    std::vector<std::string> items;
    for (std::string& item : FillCrystalList(state, user, '.'))
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(std::move(item));
    return items;
}

Extended PositiveTarget(const std::string& text) {
    const Extended target = ParseNumberText(text, '.');
    if (!(target > 0.0L) || !std::isfinite(target))
        throw TCliError("target " + text + " MHz is not a frequency above 0", UsageExitCode);
    return target;
}

// Without --tolerance every error is accepted.
Extended ToleranceOf(const TFindOptions& options) {
    if (!options.Tolerance) return std::numeric_limits<Extended>::infinity();
    const Extended tolerance = ParseNumberText(*options.Tolerance, '.');
    if (!(tolerance >= 0.0L)) throw TCliError("tolerance " + *options.Tolerance + " ppm is negative", UsageExitCode);
    return tolerance;
}

// Three decimals tell apart neighbouring 32-bit values, which lie 0.06 to 0.12 ppm apart.
std::string PpmText(Extended errorPpm) { return FormatFixed(StoreDouble(errorPpm), 3, "0.000", '.'); }

// The rows lie nearest first, so those within the tolerance are a leading run.
void DropRowsOutside(std::vector<TNearBus>& rows, Extended tolerance, const TFindOptions& options,
                     const std::vector<std::string>& items) {
    const auto outside = std::find_if(rows.begin(), rows.end(),
                                      [&](const TNearBus& row) { return std::fabs(row.ErrorPpm) > tolerance; });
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
void PrintNotesOfRows(const TNearBusSearch& search) {
    std::vector<std::string_view> printed;
    for (const TNearBus& row : search.Rows)
        for (std::string_view message : search.Choices[row.OscPosition].Messages())
            if (std::find(printed.begin(), printed.end(), message) == printed.end()) {
                printed.push_back(message);
                PrintNote(message);
            }
}

TOutputTable RowsTable(const std::vector<TNearBus>& rows, const std::vector<std::string>& items) {
    TOutputTable table{{"osc", "index", "bus", "bits", "ppm", "synr", "refdv", "postdiv", "SYNR", "REFDV", "POSTDIV",
                        "VCO", "REFCLK", "LOCK", "FDIV", "warning"},
                       {}};
    for (const TNearBus& row : rows) {
        const TRegisterSettings& s = row.Settings;
        table.Rows.push_back({items[row.OscPosition], std::int64_t{row.BusIndex}, BusListText(row.Entry.BusFreq),
                              FloatBitsText(row.Entry.BusFreq), PpmText(row.ErrorPpm), std::int64_t{row.Entry.Synr},
                              std::int64_t{row.Entry.Refdv}, std::int64_t{row.Entry.Postdiv}, s.SynText, s.RefText,
                              s.PostText, s.FvcoText, s.FrefText, s.LockTimeText, s.FdivText, s.FlashClockText});
    }
    return table;
}

void RunFind(const TFindOptions& options) {
    const Extended target = PositiveTarget(options.Target);
    const Extended tolerance = ToleranceOf(options);
    const TOutputFormat format = OutputFormatFromName(options.Format);

    // One state for the whole sweep: its two tables take 8 MB.
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, FamilyFromName(options.Family));
    const std::vector<std::string> items = OscillatorItems(*state, options);
    TNearBusSearch search = FindNearestBuses(*state, items, target, static_cast<std::size_t>(options.Count));

    if (search.Rows.empty())
        throw TCliError("the oscillators searched give no bus frequency at all", NoMatchExitCode);
    DropRowsOutside(search.Rows, tolerance, options, items);

    PrintNotesOfRows(search);
    WriteTable(std::cout, RowsTable(search.Rows, items), format);
}

}  // namespace

void AddFindCommand(CLI::App& app) {
    auto options = std::make_shared<TFindOptions>();
    CLI::App* command = app.add_subcommand(
        "find", "The bus frequencies nearest to a target, over one oscillator or a whole oscillator list");
    AddFamilyOption(*command, options->Family);
    command->add_option("--target", options->Target, "wanted bus frequency in MHz, e.g. 24 or 33.333")->required();
    CLI::Option* osc = command->add_option("--osc", options->Osc, "only this oscillator frequency in MHz");
    CLI::Option* catalogue = command->add_flag(
        "--catalogue", options->Catalogue,
        "every standard frequency and those of myosc.cfg in the current directory, instead of whole MHz");
    osc->excludes(catalogue);
    command->add_option("--tolerance", options->Tolerance,
                        "largest error in ppm; exit code 1 when no bus frequency is within it");
    command->add_option("--count", options->Count, "most rows to show")->check(CLI::Range(1, std::numeric_limits<int>::max()))->capture_default_str();
    AddFormatOption(*command, options->Format);
    command->callback([options] { RunFind(*options); });
}

}  // namespace karvon::cli
