/*
 * Defines the whole command line and runs it. RunCommandLine keeps the arguments, lets the parser
 * call the chosen subcommand, then completes the output and after it the depfile. Failures arrive
 * as exceptions and become one error report and an exit code, in JSON if the raw arguments ask for
 * it.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "core/number_text.h"
#include "output_sink.h"
#include "output_table.h"
#include "parse_error_text.h"
#include "packaging/build_info.h"
#include "session/refusal.h"

namespace karvon::cli {

namespace {

// Whether the command line asks for --format json (in any case), which a
// refusal of the line itself may come before the option is read.
bool JsonAsked(std::span<const std::string> arguments) {
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (LowerCase(argument) == "--format=json") return true;
        // The bound check covers a line that ends in a bare --format, which has no value to look
        // at.
        if (argument == "--format" && k + 1 < arguments.size() && LowerCase(arguments[k + 1]) == "json") return true;
    }
    return false;
}

// One "error: " line, or with --format json one JSON object on a line, for a
// script that reads JSON from both outputs.
int ReportError(const TCommandContext& context, std::string_view message, int exitCode) {
    // Bytes that are not valid UTF-8, as a file name in the message may hold, are replaced; by
    // default dump would throw on them.
    if (JsonAsked(context.Arguments))
        std::cerr << TJson{{"error", message}, {"code", exitCode}}.dump(-1, ' ', false, TJson::error_handler_t::replace) << '\n';
    else
        std::cerr << "error: " << message << '\n';
    return exitCode;
}

// Text broken at blanks into lines of at most 80 columns, every line after the first indented.
std::string Wrapped(const std::string& text, std::size_t indent) {
    constexpr std::size_t Width = 80;
    std::string out;
    // The caller has already filled the first indent columns, so column counts from there, and
    // column == indent means that no word stands on the line yet.
    std::size_t column = indent;
    for (std::size_t start = 0; start < text.size();) {
        // The last word has no blank after it; min turns the npos into the text's end, and start
        // then passes the size and ends the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::size_t length = end - start;
        // At column 74 a word of 5 letters just fits (74 + 1 + 5 = 80) and one of 6 moves to the
        // next line. A word too long for any line is not split: it gets a line to itself.
        if (column > indent && column + 1 + length > Width) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += text.substr(start, length);
        column += length;
        start = end + 1;
    }
    return out;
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
    // After the commands, which would take it as their own footer.
    std::string codes = "Exit codes:";
    for (const TExitCodeMeaning& code : ExitCodeMeanings()) {
        const std::string number = std::to_string(code.Code);
        // Two blanks and the number padded to 5 make the 7 columns passed as indent, so
        // continuation lines align with the text. A number of more than 5 digits would make the
        // padding length wrap around.
        codes += "\n  " + number + std::string(5 - number.size(), ' ') + Wrapped(std::string(code.Meaning) + ".", 7);
    }
    app.footer(codes + "\n" + Wrapped(std::string(FailureReport), 0));
}

int RunCommandLine(int argc, char** argv) {
    TCommandContext context;
    // Copied before parsing, so that ReportError can look for --format json even when the parse
    // itself fails.
    context.Arguments.assign(argv + 1, argv + argc);
    CLI::App app;
    DefineCommands(app, context);
    try {
        // CLI11 signals help and version by exceptions derived from ParseError, so they are caught
        // here before the outer handler could report them as errors. Their text goes to the same
        // output as a command's, and Finish below completes it alike.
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
        // Comes after the output, so a failed output leaves no new depfile.
        context.Depfile.Finish();
    } catch (const CLI::ParseError& e) {
        return ReportError(context, ParseErrorText(e, app, std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1))),
                           UsageExitCode);
    } catch (const TCliError& e) {
        return ReportError(context, e.what(), e.ExitCode);
    } catch (const TRefusal& e) {
        return ReportError(context, e.what(), UsageExitCode);
    } catch (const EConvertError& e) {
        return ReportError(context, e.what(), UsageExitCode);
    } catch (const TQuietExit& e) {
        // Ends with the exception's code and prints nothing.
        return e.ExitCode;
    }
    return 0;
}

}  // namespace karvon::cli
