#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_support.h"
#include "command_context.h"
#include "commands.h"
#include "core/number_text.h"
#include "output_sink.h"
#include "packaging/build_info.h"
#include "session/refusal.h"

namespace karvon::cli {

namespace {

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "; did you mean X?" for the nearest known name, when it is near enough to be a slip.
std::string Suggestion(std::string_view typed, const std::vector<std::string>& known) {
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    for (const std::string& name : known) {
        const std::size_t distance = EditDistance(typed, name);
        if (!best || distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    }
    if (!best || bestDistance > std::max<std::size_t>(2, typed.size() / 3)) return {};
    return "; did you mean " + *best + "?";
}

bool IsNumberText(std::string_view text) {
    try {
        ParseNumberText(text, '.');
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// The first unknown command or option on the line, named with the nearest known one.
std::optional<std::string> UnknownName(CLI::App& app, std::span<char* const> args) {
    CLI::App* command = nullptr;
    for (std::string_view arg : args) {
        if (!command) {
            if (arg.starts_with('-')) continue;
            std::vector<std::string> names;
            for (CLI::App* sub : app.get_subcommands({})) {
                names.push_back(sub->get_name());
                if (sub->get_name() == arg) command = sub;
            }
            if (!command) return "unknown command '" + std::string(arg) + "'" + Suggestion(arg, names);
            continue;
        }
        if (!arg.starts_with("--") || IsNumberText(arg)) continue;
        const std::string name(arg.substr(0, arg.find('=')));
        std::vector<std::string> names;
        for (const CLI::Option* option : command->get_options())
            for (const std::string& longName : option->get_lnames()) names.push_back("--" + longName);
        if (std::find(names.begin(), names.end(), name) == names.end())
            return "unknown option " + name + " of " + command->get_name() + Suggestion(name, names);
    }
    return std::nullopt;
}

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
    } catch (const CLI::ParseError& e) {
        const auto unknown = UnknownName(app, std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
        return ReportError(unknown ? *unknown : std::string(e.what()), UsageExitCode);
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
