/*
 * Adds the settings subcommand, which turns one pick from an oscillator's bus list into register
 * values and prints them as text, JSON or a C header fragment. Parsing fills a shared options
 * struct, then a callback resolves the family and oscillator, finds the entry by its listed text
 * or by position, and gathers everything into one report. The three output forms draw their values
 * from that report. A refusal in this code is a TCliError whose exit code separates malformed
 * usage from a well-formed request that matches nothing.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "core/bus_list_text.h"
#include "core/register_fragment.h"
#include "core/register_settings.h"
#include "entry_columns.h"
#include "header_file.h"
#include "output_table.h"
#include "typed_oscillator.h"

namespace karvon::cli {

namespace {

struct TSettingsOptions {
    std::string Family;
    std::string Osc;
    // Bus and Index are optional because "not given" must differ from any value: position 0 is a
    // valid pick, so it can't stand for an absent --index.
    std::optional<std::string> Bus;
    std::optional<std::int64_t> Index;  // wider than any list: a place past its end is a miss
    std::string Format = "text";
    std::string Prefix;
};

// What one pick of a bus entry gives, with the texts the window shows around it.
struct TSettingsReport {
    TMcuFamily Family;
    std::int32_t Index;
    TPllCandidate Entry;
    // The list item, not the digits typed: for --osc 12.00004 this is "12.0000" while OscValue
    // keeps "12.00004".
    std::string OscText;
    std::string OscValue;  // as typed, a plain decimal: the clocks of the fragment come from it
    std::string BusText;
    TRegisterSettings Settings;
    std::string ErrorPpb;  // of the clock the board runs at, against the bus item
};

// "40.00000 (index 3698)"
std::string EntryText(const TCalculatorState& state, std::int32_t k) {
    // k indexes the table unchecked, so callers must pass 0 to BusCount - 1.
    return BusListText(state.BusTable[k].BusFreq) + " (index " + std::to_string(k) + ")";
}

// The entries just below and just above value in the ascending bus list.
std::string NearestEntriesText(const TCalculatorState& state, float value) {
    const TPllCandidate* begin = state.BusTable.get();
    const TPllCandidate* end = begin + state.BusCount;
    // The first entry not below value. With entries 39, 40 and 41 and a value of 40.2 this is 41
    // at index 2, so the one below is index 1.
    const auto above = std::lower_bound(begin, end, value,
                                        [](const TPllCandidate& entry, float v) { return entry.BusFreq < v; });
    std::vector<std::int32_t> nearest;
    if (above != begin) nearest.push_back(static_cast<std::int32_t>(above - begin - 1));
    if (above != end) nearest.push_back(static_cast<std::int32_t>(above - begin));
    // Both tests above fail only when begin equals end, since in a list with entries the search
    // can't stop at both ends at once.
    if (nearest.empty()) return "the bus list is empty";
    if (nearest.size() == 1) return "the nearest is " + EntryText(state, nearest[0]);
    return "the nearest are " + EntryText(state, nearest[0]) + " and " + EntryText(state, nearest[1]);
}

// Matches by listed text instead of by float, so 40 and 40.00000 find the same entry even if its
// stored float has further digits. Where several entries share one text the lowest index wins; a
// later one can be reached only with --index.
std::int32_t IndexOfBusText(const TCalculatorState& state, const std::string& text) {
    const float value = StoreFloat(NamedNumber("--bus", text));
    // A value that is not finite as a float skips the scan and ends in the same miss as an
    // unlisted frequency.
    if (std::isfinite(value)) {
        const std::string wanted = BusListText(value);
        for (std::int32_t k = 0; k < state.BusCount; ++k)
            if (BusListText(state.BusTable[k].BusFreq) == wanted) return k;
    }
    throw TCliError("--bus: " + text + " MHz is not in the bus list of this oscillator; " +
                        NearestEntriesText(state, value),
                    NoMatchExitCode);
}

// A position past the end is a miss like a --bus not listed (exit code 1); a
// negative one is no position at all, a malformed value (exit code 2).
std::int32_t CheckedIndex(const TCalculatorState& state, std::int64_t index) {
    // Both range tests run on the 64-bit value before the cast. Narrowed first, 4294967296 would
    // become 0 and silently pick the first entry.
    if (index < 0) throw TCliError("--index: " + std::to_string(index) + " is not a position (from 0)", UsageExitCode);
    if (index >= state.BusCount)
        throw TCliError("--index: " + std::to_string(index) + " is past the bus list of this oscillator (" +
                            std::to_string(state.BusCount) + " entries, from index 0)",
                        NoMatchExitCode);
    return static_cast<std::int32_t>(index);
}

// Pads each label to the longest one plus two spaces: "Max Lock time" has 13 characters, so values
// start after 15 and "SYNR" gets 11 spaces.
void WriteSettingsText(std::ostream& out, const TSettingsReport& report) {
    struct TLine {
        std::string_view Label;
        std::string Value;
        std::string_view Unit;
    };
    const TRegisterSettings& s = report.Settings;
    const TLine lines[] = {
        {"Oscillator", report.OscText, "MHz"},  {"Bus Freq.", report.BusText, "MHz"},
        {"SYNR", s.SynText, ""},                {"REFDV", s.RefText, ""},
        {"POSTDIV", s.PostText, ""},            {"VCO Freq.", s.FvcoText, "MHz"},
        {"REFCLK Freq.", s.FrefText, "MHz"},    {"Max Lock time", s.LockTimeText, "us"},
        {"FDIV", s.FdivText, ""},
    };
    std::size_t width = 0;
    for (const TLine& line : lines) width = std::max(width, line.Label.size());
    for (const TLine& line : lines) {
        out << line.Label << std::string(width + 2 - line.Label.size(), ' ') << line.Value;
        // Lines without a unit end right after the value, with no trailing space.
        if (!line.Unit.empty()) out << ' ' << line.Unit;
        out << '\n';
    }
}

// The columns of the table command, so that both read alike.
void WriteSettingsJson(std::ostream& out, const TSettingsReport& report) {
    const TEntryColumns columns =
        Join({IndexColumns(), BusColumns(), DividerColumns(), RegisterColumns(), WarningColumns()});
    // Keys and cells are parallel lists: these two leading keys pair with the two cells inserted
    // at the front below, and the column keys follow in the order of the column cells. A field
    // added to one list needs its partner at the same place in the other.
    std::vector<std::string> keys{"family", "osc"};
    std::vector<TCell> cells;
    FillCells(columns, {report.Index, report.Entry, &report.Settings, {}, {}, {}}, cells);
    cells.insert(cells.begin(), {TextCell(FamilyName(report.Family)), DecimalCell(report.OscText)});
    for (std::string& key : JsonKeys(columns)) keys.push_back(std::move(key));
    WriteObject(out, keys, cells);
}

// Text is the fallback branch, so a format added to the option's choices without a branch here
// would print as text.
void WriteSettings(std::ostream& out, const TSettingsReport& report, const TSettingsOptions& options,
                   const std::vector<std::string>& arguments) {
    const std::string format = LowerCase(options.Format);
    if (format == "c")
        out << HeaderFile(options.Prefix, arguments,
                          RegisterFragment(report.Family, report.OscText, report.BusText, report.Settings,
                                           {options.Prefix, report.Entry, report.OscValue, report.BusText,
                                            report.ErrorPpb}));
    else if (format == "json")
        WriteSettingsJson(out, report);
    else
        WriteSettingsText(out, report);
}

void RunSettings(const TSettingsOptions& options, TCommandContext& context) {
    // The parser only knows that the two options exclude each other; that one of them is required
    // is enforced here, and the index lookup below relies on it when it dereferences Index.
    if (!options.Bus && !options.Index) throw TCliError("settings needs --bus or --index", UsageExitCode);
    const TMcuFamily family = FamilyFromName(options.Family);
    const TTypedOscillator osc = TypedOscillator(options.Osc);
    std::ostream& out = context.Begin();
    // The bus list is built for the list item, while the error below is measured with the exact
    // oscillator typed.
    const auto state = ChosenOscillator(family, osc.Item);

    const std::int32_t index = options.Bus ? IndexOfBusText(*state, *options.Bus) : CheckedIndex(*state, *options.Index);
    const TPllCandidate entry = state->BusTable[index];
    // Taken from the entry, not from --bus, so a typed 40 is reported as 40.00000 and a pick by
    // --index has a text too.
    const std::string busText = BusListText(entry.BusFreq);
    // The initializers follow the member order of TSettingsReport. Three strings stand in a row
    // there, so swapping two of them would still compile and mislabel the output.
    TSettingsReport report{family,  index, entry, osc.Item, osc.ExactText, busText, ComputeRegisterSettings(*state, index),
                           BusItemErrorPpb(family, osc.Exact, entry, busText)};
    if (!report.Settings.FdivWarning.empty()) PrintWarning(report.Settings.FdivWarning);
    if (!report.Settings.HasFdiv) PrintNote(NvmBelowOneMhzMessage);
    WriteSettings(out, report, options, context.Arguments);
}

}  // namespace

// The options live in a shared_ptr because parsing writes to them after this function has
// returned; the copy held by the callback keeps them alive. The context is captured by reference
// and must outlive the parse.
void AddSettingsCommand(CLI::App& app, TCommandContext& context) {
    auto options = std::make_shared<TSettingsOptions>();
    CLI::App* command = app.add_subcommand(
        "settings", "Register values, VCO, REFCLK, lock time and FDIV of one bus frequency (needs --bus or --index)");
    AddFamilyOption(*command, options->Family);
    AddOscOption(*command, options->Osc);
    CLI::Option* bus = command
                           ->add_option("--bus", options->Bus,
                                        "bus frequency in MHz as listed, e.g. 40 or 40.00000; this or --index is required")
                           ->type_name("MHZ");
    CLI::Option* index =
        command->add_option("--index", options->Index, "position in the bus list, from 0; this or --bus is required")
            ->type_name("N");
    bus->excludes(index);
    // The default shown in the help is read from options->Format at this moment, so it follows the
    // member's initializer.
    TakeOneOf(command->add_option("--format", options->Format, "output format: text, c (a C header fragment) or json"),
              {"text", "c", "json"})
        ->capture_default_str();
    AddPrefixOption(*command, options->Prefix);
    AddOutputOptions(*command, context);
    command->callback([options, &context] { RunSettings(*options, context); });
}

}  // namespace karvon::cli
