#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli_support.h"
#include "commands.h"
#include "core/bus_list_text.h"
#include "core/oscillator_choice.h"
#include "core/register_settings.h"
#include "output_table.h"

namespace karvon::cli {

namespace {

struct TTableOptions {
    std::string Family;
    std::string Osc;
    std::string Format = "text";
};

void RunTable(const TTableOptions& options) {
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, FamilyFromName(options.Family));
    const TOscillatorChoice choice = ChooseOscillator(*state, OscillatorItemText(options.Osc));
    PrintNotes(choice.Messages());

    TOutputTable table{{"index", "bus", "bits", "synr", "refdv", "postdiv", "SYNR", "REFDV", "POSTDIV", "VCO",
                        "REFCLK", "LOCK", "FDIV", "warning"},
                       {}};
    table.Rows.reserve(static_cast<std::size_t>(state->BusCount));
    for (std::int32_t k = 0; k < state->BusCount; ++k) {
        const TPllCandidate entry = state->BusTable[k];
        const TRegisterSettings settings = ComputeRegisterSettings(*state, k);
        table.Rows.push_back({std::int64_t{k}, BusListText(entry.BusFreq), FloatBitsText(entry.BusFreq),
                              std::int64_t{entry.Synr}, std::int64_t{entry.Refdv}, std::int64_t{entry.Postdiv},
                              settings.SynText, settings.RefText, settings.PostText, settings.FvcoText,
                              settings.FrefText, settings.LockTimeText, settings.FdivText, settings.FlashClockText});
    }
    WriteTable(std::cout, table, OutputFormatFromName(options.Format));
}

}  // namespace

void AddTableCommand(CLI::App& app) {
    auto options = std::make_shared<TTableOptions>();
    CLI::App* command =
        app.add_subcommand("table", "Every bus frequency of one oscillator with its register values and FDIV");
    AddFamilyOption(*command, options->Family);
    command->add_option("--osc", options->Osc, "oscillator frequency in MHz, e.g. 16 or 14.3182")->required();
    AddFormatOption(*command, options->Format);
    command->callback([options] { RunTable(*options); });
}

}  // namespace karvon::cli
