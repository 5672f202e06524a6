/*
 * Adds the buses subcommand, which lists the bus table of one oscillator. Parsing fills a shared
 * options object; the callback then turns its texts into a family and a list item, computes a
 * calculator state and streams the table's rows to the output.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "entry_columns.h"
#include "output_table.h"

namespace karvon::cli {

namespace {

struct TBusesOptions {
    std::string Family;
    std::string Osc;
    std::string Format = "text";
};

void RunBuses(const TBusesOptions& options, TCommandContext& context) {
    const TMcuFamily family = FamilyFromName(options.Family);
    const std::string oscText = OscillatorItemText("--osc", options.Osc);
    // Begin comes before ChosenOscillator, whose notes --quiet must already have silenced.
    std::ostream& out = context.Begin();
    const auto state = ChosenOscillator(family, oscText);

    const TEntryColumns columns = Join({IndexColumns(), BusColumns(), DividerColumns()});
    WriteTable(out,
               EntryTable(columns, static_cast<std::size_t>(state->BusCount),
                          [&](std::size_t k, TEntryRow& row) {
                              row.Index = static_cast<std::int32_t>(k);
                              row.Entry = state->BusTable[row.Index];
                          }),
               OutputFormatFromName(options.Format), ListFields(family, oscText));
}

}  // namespace

void AddBusesCommand(CLI::App& app, TCommandContext& context) {
    // The callback runs after this function has returned, so it holds its own share of the
    // options; context is captured by reference and must outlive the parse.
    auto options = std::make_shared<TBusesOptions>();
    CLI::App* command = app.add_subcommand("buses", "List the distinct bus frequencies of one oscillator, as the window does");
    AddFamilyOption(*command, options->Family);
    AddOscOption(*command, options->Osc);
    AddFormatOption(*command, options->Format);
    AddOutputOptions(*command, context);
    command->callback([options, &context] { RunBuses(*options, context); });
}

}  // namespace karvon::cli
