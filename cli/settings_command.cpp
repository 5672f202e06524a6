#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "cli_support.h"
#include "commands.h"
#include "core/bus_list_text.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "core/register_fragment.h"
#include "core/register_settings.h"

namespace karvon::cli {

namespace {

struct TSettingsOptions {
    std::string Family;
    std::string Osc;
    std::optional<std::string> Bus;
    std::optional<std::int32_t> Index;
    std::string Format = "text";
};

// What one pick of a bus entry gives, with the texts the window shows around it.
struct TSettingsReport {
    TMcuFamily Family;
    std::int32_t Index;
    TPllCandidate Entry;
    std::string OscText;
    std::string BusText;
    TRegisterSettings Settings;
};

std::int32_t IndexOfBusText(const TCalculatorState& state, const std::string& text) {
    const std::string wanted = BusListText(StoreFloat(ParseNumberText(text, '.')));
    for (std::int32_t k = 0; k < state.BusCount; ++k)
        if (BusListText(state.BusTable[k].BusFreq) == wanted) return k;
    throw TCliError("bus frequency " + wanted + " is not in the bus list of this oscillator", UsageExitCode);
}

std::int32_t CheckedIndex(const TCalculatorState& state, std::int32_t index) {
    if (index < 0 || index >= state.BusCount)
        throw TCliError("bus index " + std::to_string(index) + " is outside the bus list of " +
                            std::to_string(state.BusCount) + " entries",
                        UsageExitCode);
    return index;
}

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
        if (!line.Unit.empty()) out << ' ' << line.Unit;
        out << '\n';
    }
}

// The names and texts of the table command's columns, so that both read alike.
void WriteSettingsJson(std::ostream& out, const TSettingsReport& report) {
    const TRegisterSettings& s = report.Settings;
    nlohmann::ordered_json object{{"family", FamilyName(report.Family)},
                                  {"osc", report.OscText},
                                  {"index", report.Index},
                                  {"bus", report.BusText},
                                  {"bits", FloatBitsText(report.Entry.BusFreq)},
                                  {"synr", report.Entry.Synr},
                                  {"refdv", report.Entry.Refdv},
                                  {"postdiv", report.Entry.Postdiv},
                                  {"SYNR", s.SynText},
                                  {"REFDV", s.RefText},
                                  {"POSTDIV", s.PostText},
                                  {"VCO", s.FvcoText},
                                  {"REFCLK", s.FrefText},
                                  {"LOCK", s.LockTimeText},
                                  {"FDIV", s.FdivText},
                                  {"warning", s.FlashClockText}};
    out << object.dump(2) << '\n';
}

void WriteSettings(std::ostream& out, const TSettingsReport& report, const std::string& format) {
    if (format == "c")
        out << RegisterFragment(report.Family, report.OscText, report.BusText, report.Settings);
    else if (format == "json")
        WriteSettingsJson(out, report);
    else
        WriteSettingsText(out, report);
}

void RunSettings(const TSettingsOptions& options) {
    if (!options.Bus && !options.Index) throw TCliError("settings needs --bus or --index", UsageExitCode);

    const TMcuFamily family = FamilyFromName(options.Family);
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, family);
    const std::string oscText = OscillatorItemText(options.Osc);
    const TOscillatorChoice choice = ChooseOscillator(*state, oscText);
    PrintNotes(choice.Messages());

    const std::int32_t index = options.Bus ? IndexOfBusText(*state, *options.Bus) : CheckedIndex(*state, *options.Index);
    const TPllCandidate entry = state->BusTable[index];
    TSettingsReport report{family, index, entry, oscText, BusListText(entry.BusFreq), ComputeRegisterSettings(*state, index)};
    if (!report.Settings.FdivWarning.empty()) PrintNote(report.Settings.FdivWarning);
    if (!report.Settings.HasFdiv) PrintNote(NvmBelowOneMhzMessage);
    WriteSettings(std::cout, report, options.Format);
}

}  // namespace

void AddSettingsCommand(CLI::App& app) {
    auto options = std::make_shared<TSettingsOptions>();
    CLI::App* command = app.add_subcommand("settings", "Register values, VCO, REFCLK, lock time and FDIV of one bus frequency");
    AddFamilyOption(*command, options->Family);
    command->add_option("--osc", options->Osc, "oscillator frequency in MHz, e.g. 16 or 14.3182")->required();
    CLI::Option* bus = command->add_option("--bus", options->Bus, "bus frequency in MHz as listed, e.g. 40 or 40.00000");
    CLI::Option* index = command->add_option("--index", options->Index, "position in the bus list, from 0");
    bus->excludes(index);
    command->add_option("--format", options->Format, "output format: text, c (a C header fragment) or json")
        ->check(CLI::IsMember({"text", "c", "json"}))
        ->capture_default_str();
    command->callback([options] { RunSettings(*options); });
}

}  // namespace karvon::cli
