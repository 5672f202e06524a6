/*
 * Words a failed CLI11 parse as one line for the user. ParseErrorText tries the causes in turn and
 * the first that fits wins: unknown names, no command, a missing value, then whatever the class of
 * the exception suggests. It draws on two sources, the raw arguments and the state the parse left
 * in the app, such as the commands parsed and how often an option was given. A check that finds no
 * culprit falls through to the next, down to a general sentence at the end.
 */
#include "parse_error_text.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/number_text.h"

namespace karvon::cli {

namespace {

// Counts the single-character insertions, deletions and replacements that turn a into b, keeping
// one row of the usual table. "lst" to "list" is 1; two swapped letters, as in "tvs" for "tsv",
// are 2.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the value for one character less of a; it is saved before being
            // overwritten, since the next column needs it as its diagonal.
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
        // Strictly less, so that among equally near names the first one listed stays.
        if (!best || distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    }
    // Up to 2 edits are allowed, or a third of the typed length where that is more: the 11
    // characters of "--frequenzy" allow 3. The dashes of an option count in that length.
    if (!best || bestDistance > std::max<std::size_t>(2, typed.size() / 3)) return {};
    return "; did you mean " + *best + "?";
}

// Tells a negative number from an option, as both begin with a dash. Only EConvertError means no;
// any other exception passes through.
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
            // The first argument without a leading dash is taken as the command, so args must not
            // include the program's own name.
            if (arg.starts_with('-')) continue;
            std::vector<std::string> names;
            // An empty filter gives every command the app defines; the call without arguments, as
            // in CommandGiven, gives only those parsed.
            for (CLI::App* sub : app.get_subcommands({})) {
                names.push_back(sub->get_name());
                if (sub->get_name() == arg) command = sub;
            }
            if (!command) return "unknown command '" + std::string(arg) + "'" + Suggestion(arg, names);
            continue;
        }
        // Only long names are checked here; an unknown short option is left to the later checks.
        if (!arg.starts_with("--") || IsNumberText(arg)) continue;
        // "--format=json" is looked up as "--format"; without an equals sign find gives npos and
        // the whole argument is the name.
        const std::string name(arg.substr(0, arg.find('=')));
        std::vector<std::string> names;
        for (const CLI::Option* option : command->get_options())
            for (const std::string& longName : option->get_lnames()) names.push_back("--" + longName);
        if (std::find(names.begin(), names.end(), name) == names.end())
            return "unknown option " + name + " of " + command->get_name() + Suggestion(name, names);
    }
    return std::nullopt;
}

// The command the line names: the last one parsed, or none.
CLI::App* CommandGiven(CLI::App& app) {
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    return parsed.empty() ? nullptr : parsed.back();
}

bool Given(const CLI::Option* option) { return option->count() > 0; }

// What an option takes, as a refusal names it: "MHZ", "N", or its names "karvon|dorna".
std::string ValueName(const CLI::Option* option) {
    if (!option->get_option_text().empty()) return option->get_option_text();
    const std::string type = option->get_type_name();
    const std::size_t open = type.find(":{");
    if (open == std::string::npos || type.back() != '}') return type;
    // Takes what lies between ":{" and the closing brace: "TEXT:{karvon,dorna}" has 19 characters
    // and open is 4, so 12 are taken from position 6.
    std::string names = type.substr(open + 2, type.size() - open - 3);
    std::replace(names.begin(), names.end(), ',', '|');
    return names;
}

// An option of the command written as its last argument, or followed by another option: its value is missing.
std::optional<std::string> ValueMissing(const CLI::App& command, std::span<char* const> args) {
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        // A next argument that starts with a dash still counts as a value when it reads as a
        // number, such as -5.
        const bool nextIsValue = k + 1 < args.size() && !(std::string_view(args[k + 1]).starts_with("-") &&
                                                          !IsNumberText(args[k + 1]));
        if (nextIsValue) continue;
        // Flags expect no value and are passed over. "--format=json" as the last argument matches
        // no option name as a whole, so it is not reported as lacking its value.
        for (const CLI::Option* option : command.get_options())
            if (option->get_expected_min() > 0 && option->check_name(std::string(arg)))
                return std::string(arg) + " needs a value (" + ValueName(option) + ")";
    }
    return std::nullopt;
}

}  // namespace

std::string ParseErrorText(const CLI::ParseError& error, CLI::App& app, std::span<char* const> args) {
    // Comes first because a mistyped name can also cause the other errors, and naming it helps
    // more than its consequences.
    if (const auto unknown = UnknownName(app, args)) return *unknown;
    CLI::App* command = CommandGiven(app);
    if (!command) {
        std::string names;
        for (CLI::App* sub : app.get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
        return "a command is required: " + names;
    }
    const std::string where = command->get_name() + ": ";
    const std::vector<CLI::Option*> options = command->get_options();
    if (const auto missing = ValueMissing(*command, args)) return where + *missing;
    // The exception's class only says what kind of failure it was; the options at fault are found
    // again from their counts, and the first pair that fits is named.
    if (dynamic_cast<const CLI::ExcludesError*>(&error))
        for (const CLI::Option* option : options)
            for (const CLI::Option* other : option->get_excludes())
                if (Given(option) && Given(other))
                    return where + option->get_name() + " and " + other->get_name() + " exclude each other";
    if (dynamic_cast<const CLI::RequiredError*>(&error))
        for (const CLI::Option* option : options)
            if (option->get_required() && !Given(option)) return where + option->get_name() + " is required";
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
        for (const CLI::Option* option : options)
            if (option->count() > 1) return where + option->get_name() + " is given more than once";
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::vector<std::string> extras = command->remaining();
        if (!extras.empty()) return where + "unexpected argument '" + extras.front() + "'";
    }
    // results() holds the text as typed, before conversion, and Given ensures that it has a first
    // entry.
    if (dynamic_cast<const CLI::ConversionError*>(&error))
        for (const CLI::Option* option : options)
            if (Given(option) && option->get_type_name() == "N")
                return where + option->get_name() + ": '" + option->results().front() + "' is not a whole number";
    // A check of this program's own (its text follows the option's name), or a flag given a value.
    if (dynamic_cast<const CLI::ValidationError*>(&error)) return error.what();
    // Catches a flag written as "--name=value". The test for the equals sign must stay: without
    // it, a flag used properly would match by name and be blamed.
    for (std::string_view arg : args)
        for (const CLI::Option* option : options)
            if (option->get_expected_min() == 0 && arg.find('=') != std::string_view::npos &&
                option->check_name(std::string(arg.substr(0, arg.find('=')))))
                return where + option->get_name() + " takes no value";
    return where + "the command line is not understood; --help lists the options";
}

}  // namespace karvon::cli
