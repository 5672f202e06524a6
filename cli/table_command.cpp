/*
 * Adds the table subcommand, which lists the whole bus table of one oscillator with the register
 * values of each entry. The callback resolves the names, chooses the columns for the format, and
 * hands EntryTable a function that fills row k from the calculator state. The columns are joined
 * in the same order as in the JSON of the settings command.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "core/register_settings.h"
#include "entry_columns.h"
#include "output_table.h"

namespace karvon::cli {

namespace {

struct TTableOptions {
    std::string Family;
    std::string Osc;
    std::string Format = "text";
    bool Wide = false;
};

void RunTable(const TTableOptions& options, TCommandContext& context) {
    const TMcuFamily family = FamilyFromName(options.Family);
    const std::string oscText = OscillatorItemText("--osc", options.Osc);
    std::ostream& out = context.Begin();
    const auto state = ChosenOscillator(family, oscText);

    const TOutputFormat format = OutputFormatFromName(options.Format);
    const TEntryColumns columns =
        ShownColumns(Join({IndexColumns(), BusColumns(), DividerColumns(), RegisterColumns(), WarningColumns()}),
                     format, options.Wide, {"bits", "synr", "refdv", "postdiv"});
    // One object serves all rows: each fill overwrites it and the row only points at it. A row's
    // settings must therefore be used before the next row is filled, and rows can't be filled in
    // parallel.
    TRegisterSettings settings;
    WriteTable(out,
               EntryTable(columns, static_cast<std::size_t>(state->BusCount),
                          [&](std::size_t k, TEntryRow& row) {
                              // Set first, because the entry and the settings below are both
                              // looked up through row.Index.
                              row.Index = static_cast<std::int32_t>(k);
                              row.Entry = state->BusTable[row.Index];
                              settings = ComputeRegisterSettings(*state, row.Index);
                              row.Settings = &settings;
                          }),
               format, ListFields(family, oscText));
}

}  // namespace

void AddTableCommand(CLI::App& app, TCommandContext& context) {
    // Shared with the callback, which runs after this function has returned.
    auto options = std::make_shared<TTableOptions>();
    CLI::App* command =
        app.add_subcommand("table", "Every bus frequency of one oscillator with its register values and FDIV");
    AddFamilyOption(*command, options->Family);
    AddOscOption(*command, options->Osc);
    AddFormatOption(*command, options->Format);
    AddWideOption(*command, options->Wide);
    AddOutputOptions(*command, context);
    command->callback([options, &context] { RunTable(*options, context); });
}

}  // namespace karvon::cli
