#include "command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "core/number_text.h"
#include "output_sink.h"
#include "parse_error_text.h"
#include "packaging/build_info.h"
#include "session/refusal.h"

namespace karvon::cli {

namespace {

int ReportError(std::string_view message, int exitCode) {
    std::cerr << "error: " << message << '\n';
    return exitCode;
}

}  // namespace

void DefineCommands(CLI::App& app, TCommandContext& context) {
    app.description("Karvon and Dorna PLL clock calculator: bus frequencies, register values, flash divider.");
    app.name("karvon-calc-cli");
    app.set_version_flag("--version", std::string("karvon-calc-cli ") + ProgramVersion, "Print the version and exit");
    app.require_subcommand(1);
    AddBusesCommand(app, context);
    AddOscillatorsCommand(app, context);
    AddTableCommand(app, context);
    AddSettingsCommand(app, context);
    AddFindCommand(app, context);
}

int RunCommandLine(int argc, char** argv) {
    TCommandContext context;
    CLI::App app;
    DefineCommands(app, context);
    try {
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp& e) {
            app.exit(e, context.Output.Stream(), std::cerr);
        } catch (const CLI::CallForAllHelp& e) {
            app.exit(e, context.Output.Stream(), std::cerr);
        } catch (const CLI::CallForVersion& e) {
            app.exit(e, context.Output.Stream(), std::cerr);
        }
        context.Output.Finish();
        context.Depfile.Finish();
    } catch (const CLI::ParseError& e) {
        return ReportError(ParseErrorText(e, app, std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1))),
                           UsageExitCode);
    } catch (const TCliError& e) {
        return ReportError(e.what(), e.ExitCode);
    } catch (const TRefusal& e) {
        return ReportError(e.what(), UsageExitCode);
    } catch (const EConvertError& e) {
        return ReportError(e.what(), UsageExitCode);
    } catch (const TQuietExit& e) {
        return e.ExitCode;
    }
    return 0;
}

}  // namespace karvon::cli
