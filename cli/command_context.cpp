/*
 * Defines the output options the commands share and applies them once parsing is done.
 */
#include "command_context.h"

#include <CLI/CLI.hpp>

#include "cli_support.h"

namespace karvon::cli {

std::ostream& TCommandContext::Begin() {
    SetNotesShown(!Quiet);
    // The depfile's checks may throw, so they run before the output file is set up.
    Depfile.Begin(OutputFile);
    if (OutputFile) Output.WriteToFile(*OutputFile);
    return Output.Stream();
}

void AddOutputOptions(CLI::App& command, TCommandContext& context) {
    command.add_option("-o,--output", context.OutputFile,
                       "write the output to FILE, which appears only when the command succeeds")
        ->option_text("FILE");
    AddDepfileOption(command, context.Depfile);
    command.add_flag("--quiet", context.Quiet, "no note: lines on standard error");
}

}  // namespace karvon::cli
