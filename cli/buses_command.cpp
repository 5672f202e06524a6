#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli_support.h"
#include "commands.h"
#include "core/bus_list_text.h"
#include "core/oscillator_choice.h"
#include "output_table.h"

namespace karvon::cli {

namespace {

struct TBusesOptions {
    std::string Family;
    std::string Osc;
    std::string Format = "text";
};

void RunBuses(const TBusesOptions& options) {
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, FamilyFromName(options.Family));
    const TOscillatorChoice choice = ChooseOscillator(*state, OscillatorItemText(options.Osc));
    PrintNotes(choice.Messages());

    TOutputTable table{{"index", "bus", "bits", "synr", "refdv", "postdiv"}, {}};
    for (std::int32_t k = 0; k < state->BusCount; ++k) {
        const TPllCandidate& entry = state->BusTable[k];
        table.Rows.push_back({std::int64_t{k}, BusListText(entry.BusFreq), FloatBitsText(entry.BusFreq),
                              std::int64_t{entry.Synr}, std::int64_t{entry.Refdv}, std::int64_t{entry.Postdiv}});
    }
    WriteTable(std::cout, table, OutputFormatFromName(options.Format));
}

}  // namespace

void AddBusesCommand(CLI::App& app) {
    auto options = std::make_shared<TBusesOptions>();
    CLI::App* command = app.add_subcommand("buses", "List the distinct bus frequencies of one oscillator, as the window does");
    AddFamilyOption(*command, options->Family);
    command->add_option("--osc", options->Osc, "oscillator frequency in MHz, e.g. 16 or 14.3182")->required();
    AddFormatOption(*command, options->Format);
    command->callback([options] { RunBuses(*options); });
}

}  // namespace karvon::cli
