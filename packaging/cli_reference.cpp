// Writes the command reference of karvon-calc-cli's manual page and its bash and
// zsh completions from the program's own command-line definition, so that they
// list exactly the commands and options the program parses.
//
// Usage: karvon-cli-reference man TEMPLATE OUTPUT | bash OUTPUT | zsh OUTPUT
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_context.h"
#include "cli/command_line.h"

namespace {

// What the reference needs to know of one option.
struct TOptionFacts {
    // Filled short names first, then long ones, then a positional's bare name, so back() is the
    // long name of an ordinary option. ManReference and WriteZshSpecs recognise "--help" by that.
    std::vector<std::string> Names;  // "-h", "--help"
    std::string Description;
    std::string ValueName;            // "" for a flag
    std::string TypeName;             // with the checks' names, "TEXT:FILE"
    std::vector<std::string> Choices;  // the values a member check allows
    std::string Default;
    bool Required = false;
    // One name per excluded option as get_name() returns it, dashes included, ready to print or to
    // put in a zsh exclusion list.
    std::vector<std::string> Excludes;
};

// CommandsOf fills this by position in a braced list, so the order of the fields matters.
struct TCommandFacts {
    std::string Name;
    std::string Description;
    std::vector<TOptionFacts> Options;
    std::string Footer;  // what --help shows below the options
};

// CLI11 names an option checked against a set "TEXT:{a,b,c}": the braces list the
// allowed values. A set joined with another check ("...:(range) OR ({all})") is
// not the whole choice; the option's value name says what it takes.
void SplitTypeName(const std::string& typeName, TOptionFacts& option) {
    option.TypeName = typeName;
    // Without a colon find gives npos and the whole text is the value name: "TEXT" stays "TEXT",
    // "TEXT:FILE" gives "TEXT".
    option.ValueName = typeName.substr(0, typeName.find(':'));
    const std::size_t colon = typeName.find(':');
    // A colon at the very end is harmless: indexing a string at its size gives the null character,
    // which is not "{". The last test turns away two sets in a row, as in "TEXT:{a}:{b}", where
    // the first "}" is not the last character.
    if (colon == std::string::npos || typeName[colon + 1] != '{' || typeName.back() != '}' ||
        typeName.find('}') != typeName.size() - 1)
        return;
    // For "TEXT:{a,b,c}" the colon is at 4 and the size is 12, so this takes 5 characters from
    // position 6: "a,b,c".
    std::stringstream choices(typeName.substr(colon + 2, typeName.size() - colon - 3));
    for (std::string choice; std::getline(choices, choice, ',');) option.Choices.push_back(choice);
}

// Copies the visible options out of CLI11 in the order of their definition. The man page and both
// completions read options through this function, so a change here shows in all three.
std::vector<TOptionFacts> OptionsOf(const CLI::App& app) {
    std::vector<TOptionFacts> result;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty()) continue;  // hidden
        TOptionFacts facts;
        for (const std::string& name : option->get_snames()) facts.Names.push_back("-" + name);
        for (const std::string& name : option->get_lnames()) facts.Names.push_back("--" + name);
        if (option->get_positional()) facts.Names.push_back(option->get_name(true, false));
        facts.Description = option->get_description();
        // A flag expects no value, so its ValueName and TypeName stay empty, and the writers below
        // take an empty ValueName to mean "no value". A positional is let in whatever its minimum,
        // since an optional one may expect 0.
        if (option->get_expected_min() > 0 || option->get_positional()) {
            SplitTypeName(option->get_type_name(), facts);
            // The value's name as --help shows it ("MHZ", "US"), where the definition gives one.
            if (!option->get_option_text().empty()) {
                // The writers prefer Choices to ValueName, so the set must go for the given name
                // to show. TypeName keeps the checks' names, which TakesFileName still needs.
                facts.ValueName = option->get_option_text();
                facts.Choices.clear();
            }
        }
        facts.Default = option->get_default_str();
        facts.Required = option->get_required();
        for (const CLI::Option* other : option->get_excludes()) facts.Excludes.push_back(other->get_name());
        result.push_back(facts);
    }
    return result;
}

std::vector<TCommandFacts> CommandsOf(CLI::App& app) {
    std::vector<TCommandFacts> result;
    // The overload with a filter goes through the defined commands. Plain get_subcommands() would
    // list only parsed ones, and this program parses nothing. A command with an empty group is
    // hidden and left out, as with options.
    for (const CLI::App* command : app.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); }))
        result.push_back({command->get_name(), command->get_description(), OptionsOf(*command), command->get_footer()});
    return result;
}

// {"a", "b"} with ", " gives "a, b"; an empty list gives "". The separator goes in only once there
// is text before it.
std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

// --- manual page ---

std::string Roff(const std::string& text) {
    // A bare hyphen may be typeset as a typographic one, which breaks searching and copying of
    // option names, so "--help" becomes "\-\-help". A backslash would start an escape, and \e
    // prints one instead.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A line that starts with "." or "'" would be read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// "list the clocks" becomes "List the clocks."; empty text stays empty. Only ASCII a to z is
// raised, so the result does not depend on the locale and the bytes of UTF-8 letters are left
// alone. Call it before Roff, which may put an escape in front of the first letter.
std::string Sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

void WriteManOption(std::ostream& out, const TOptionFacts& option) {
    // .TP takes the next line as the tag and what follows as the indented body, so all names and
    // the value must stay on one output line.
    out << ".TP\n";
    std::vector<std::string> names;
    // Only the name goes through Roff; escaping the joined text would turn the font changes \fB
    // and \fR into printed backslashes.
    for (const std::string& name : option.Names) names.push_back("\\fB" + Roff(name) + "\\fR");
    out << Join(names, ", ");
    // An option with a fixed set of values shows them in place of its type.
    if (!option.Choices.empty())
        out << ' ' << Roff(Join(option.Choices, "|"));
    else if (!option.ValueName.empty())
        out << " \\fI" << Roff(option.ValueName) << "\\fR";
    // The newline ends the tag. The default, the requirement and the exclusions follow as further
    // sentences of the same paragraph.
    out << '\n' << Roff(Sentence(option.Description));
    if (!option.Default.empty()) out << " Default: " << Roff(option.Default) << '.';
    if (option.Required) out << " Required.";
    if (!option.Excludes.empty()) out << " Not together with " << Roff(Join(option.Excludes, ", ")) << '.';
    out << '\n';
}

// Builds the text that main puts in place of the template's marker line: the program's own
// options, one subsection for each visible command, then the exit codes. Every part ends with a
// newline, so the template's next line starts cleanly.
std::string ManReference(CLI::App& app) {
    std::ostringstream out;
    out << ".SH OPTIONS\n";
    for (const TOptionFacts& option : OptionsOf(app)) WriteManOption(out, option);
    out << ".SH COMMANDS\n";
    for (const TCommandFacts& command : CommandsOf(app)) {
        out << ".SS " << Roff(command.Name) << '\n' << Roff(Sentence(command.Description)) << '\n';
        // Every command takes -h, --help; OPTIONS says so once.
        for (const TOptionFacts& option : command.Options)
            if (option.Names.back() != "--help") WriteManOption(out, option);
        // .PP returns to the normal margin; without it the footer would read as part of the last
        // option's indented text.
        if (!command.Footer.empty()) out << ".PP\n" << Roff(command.Footer) << '\n';
    }
    // Codes and meanings come from ExitCodeMeanings(), so a code added there appears here without
    // a change.
    out << ".SH EXIT STATUS\n";
    for (const karvon::cli::TExitCodeMeaning& code : karvon::cli::ExitCodeMeanings())
        out << ".TP\n.B " << code.Code << '\n' << Roff(Sentence(std::string(code.Meaning))) << '\n';
    out << ".PP\n" << Roff(std::string(karvon::cli::FailureReport)) << '\n';
    return out.str();
}

// --- bash ---

std::string ShellWords(const std::vector<std::string>& words) { return Join(words, " "); }

// Positionals are dropped by their missing dash: the user types a value in their place, not their
// name.
std::vector<std::string> NamesOf(const std::vector<TOptionFacts>& options) {
    std::vector<std::string> names;
    for (const TOptionFacts& option : options)
        for (const std::string& name : option.Names)
            if (name[0] == '-') names.push_back(name);
    return names;
}

// A file name by its type or one of its checks (CLI11 calls ExistingFile's "FILE"), or by its name.
bool TakesFileName(const TOptionFacts& option) {
    // Splits at the colons and compares whole parts, so "TEXT:FILE" counts as a file but
    // "TEXT:PROFILE" does not. An option whose type says nothing of files can still count by its
    // name below.
    std::stringstream parts(option.TypeName);
    for (std::string part; std::getline(parts, part, ':');)
        if (part == "FILE" || part == "PATH" || part == "DIR") return true;
    for (const std::string& name : option.Names)
        if (name == "--output" || name == "--file") return true;
    return false;
}

// The bash "case" branches that complete the value of the options of one command.
void WriteBashValues(std::ostream& out, const std::string& command, const std::vector<TOptionFacts>& options) {
    // Each branch matches "command option" against "$command $prev". For the program's own options
    // the command is empty and the pattern starts with a blank, as in " --format".
    for (const TOptionFacts& option : options) {
        // A flag gets no branch, so after it the script goes on to offer option names.
        if (option.ValueName.empty()) continue;
        for (const std::string& name : option.Names) {
            out << "        \"" << command << ' ' << name << "\") ";
            if (!option.Choices.empty())
                out << "COMPREPLY=($(compgen -W \"" << ShellWords(option.Choices) << "\" -- \"$cur\"))";
            else if (TakesFileName(option))
                // Names with blanks stay whole; a folder gets its "/" and no blank after it.
                out << "compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")";
            else
                out << "COMPREPLY=()";
            // Returns from the shell function even with no matches, so that option names are never
            // offered where a value belongs.
            out << "; return ;;\n";
        }
    }
}

// The script finds the command among the words before the cursor, tries to complete the value of
// the option just before it, and otherwise offers command names or the option names of that
// command.
std::string BashCompletion(CLI::App& app) {
    const std::vector<TCommandFacts> commands = CommandsOf(app);
    std::vector<std::string> commandNames;
    for (const TCommandFacts& command : commands) commandNames.push_back(command.Name);
    const std::string function = "_karvon_calc_cli";

    std::ostringstream out;
    // For "--format=js" the last words are "--format", "=" and "js": prev is "=", so the word two
    // back, "--format", replaces it. For "--format=" the current word is "=" itself and is
    // emptied, while prev is already right. The loop over the words starts at 1 to pass over the
    // program's name.
    out << "# bash completion for karvon-calc-cli, written by the build from the program's own\n"
           "# command-line definition.\n"
        << function << "() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    # bash splits \"--format=json\" into \"--format\", \"=\" and \"json\".\n"
        << "    if [[ $cur == = ]]; then\n"
        << "        cur=\n"
        << "    elif [[ $prev == = ]]; then\n"
        << "        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
        << "    fi\n"
        << "    local command= word\n"
        << "    for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
        << "        case $word in\n"
        << "            " << Join(commandNames, "|") << ") command=$word; break ;;\n"
        << "        esac\n"
        << "    done\n"
        << "    case \"$command $prev\" in\n";
    // The empty command name stands for "no command typed yet", the value the script's command
    // variable starts with.
    WriteBashValues(out, "", OptionsOf(app));
    for (const TCommandFacts& command : commands) WriteBashValues(out, command.Name, command.Options);
    out << "    esac\n"
        << "    local options\n"
        << "    case $command in\n"
        << "        \"\")\n"
        << "            if [[ $cur != -* ]]; then\n"
        << "                COMPREPLY=($(compgen -W \"" << ShellWords(commandNames) << "\" -- \"$cur\"))\n"
        << "                return\n"
        << "            fi\n"
        << "            options=\"" << ShellWords(NamesOf(OptionsOf(app))) << "\" ;;\n";
    for (const TCommandFacts& command : commands)
        out << "        " << command.Name << ") options=\"" << ShellWords(NamesOf(command.Options)) << "\" ;;\n";
    out << "    esac\n"
        << "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        << "}\n"
        << "complete -F " << function << " karvon-calc-cli\n";
    return out.str();
}

// --- zsh ---

// Text inside an _arguments spec's brackets or a _describe item's description,
// where a colon needs no quoting.
std::string ZshText(const std::string& text) {
    // The text lands inside single quotes, where a quote can only be written by closing them,
    // adding an escaped quote and opening them again: "it's" becomes "it'\''s". Brackets are
    // escaped because they delimit the description.
    std::string out;
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else if (c == '[' || c == ']' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

// Writes one _arguments spec for each dashed name. Names -f and --format with choices text and
// json give '(-f --format)-f[...]:format:(text json)' and the same again for --format=. Each spec
// starts with a line continuation, so the caller must not end its line first.
void WriteZshSpecs(std::ostream& out, const std::vector<TOptionFacts>& options, const std::string& indent) {
    for (const TOptionFacts& option : options) {
        std::vector<std::string> names;
        for (const std::string& name : option.Names)
            if (name[0] == '-') names.push_back(name);
        if (names.empty()) continue;
        // Names in the leading parentheses are no longer offered once this one is typed. Two
        // spellings of one option exclude each other; a single name needs no entry for itself, as
        // _arguments offers an option only once by default.
        std::vector<std::string> exclusive = option.Excludes;
        if (names.size() > 1) exclusive.insert(exclusive.end(), names.begin(), names.end());
        // "(- *)" rules out all other options and arguments, since nothing useful can follow help
        // or version.
        const bool endsEverything = option.Names.back() == "--help" || option.Names.back() == "--version";
        const std::string prefix = endsEverything ? "(- *)" : exclusive.empty() ? "" : "(" + Join(exclusive, " ") + ")";
        for (const std::string& name : names) {
            out << " \\\n" << indent << '\'' << prefix << name;
            // The "=" lets a long option take its value after "=" or as the next word; names of
            // two characters are short ones and take none.
            if (!option.ValueName.empty()) out << (name.size() > 2 ? "=" : "");
            out << '[' << ZshText(option.Description) << ']';
            if (!option.ValueName.empty()) {
                out << ':' << ZshText(names.back().substr(names.back().find_first_not_of('-'))) << ':';
                // A list in parentheses offers the fixed values, _files offers file names, and a
                // single blank shows the message without offering matches.
                if (!option.Choices.empty())
                    out << '(' << ShellWords(option.Choices) << ')';
                else if (TakesFileName(option))
                    out << "_files";
                else
                    out << ' ';
            }
            out << '\'';
        }
    }
}

std::string ZshCompletion(CLI::App& app) {
    std::ostringstream out;
    // #compdef must be the very first line, as compinit looks for it there.
    out << "#compdef karvon-calc-cli\n"
           "# zsh completion for karvon-calc-cli, written by the build from the program's own\n"
           "# command-line definition.\n\n"
           "_karvon-calc-cli() {\n"
           "    local curcontext=$curcontext state line\n"
           "    typeset -A opt_args\n"
           "    _arguments -C";
    WriteZshSpecs(out, OptionsOf(app), "        ");
    // The double colon narrows words and CURRENT to the normal arguments, so the command's own
    // _arguments call below sees the command as its first word. The chosen command is then in
    // $line[1].
    out << " \\\n        '1:command:->command' \\\n        '*::option:->option'\n"
           "    case $state in\n"
           "        command)\n"
           "            local -a commands=(\n";
    // _describe splits each item at its first colon into name and description.
    for (const TCommandFacts& command : CommandsOf(app))
        out << "                '" << command.Name << ':' << ZshText(command.Description) << "'\n";
    out << "            )\n"
           "            _describe -t commands command commands ;;\n"
           "        option)\n"
           "            case $line[1] in\n";
    for (const TCommandFacts& command : CommandsOf(app)) {
        out << "                " << command.Name << ")\n                    _arguments";
        WriteZshSpecs(out, command.Options, "                        ");
        out << " ;;\n";
    }
    out << "            esac ;;\n"
           "    esac\n"
           "}\n\n"
           "_karvon-calc-cli \"$@\"\n";
    return out.str();
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line ends as they are, so main's marker matches only a line that ends in a
    // plain newline.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so the test after it also catches a full disk. A failed open
    // leaves the stream failed too, which makes one test enough.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Declared before app and so destroyed after it, which keeps whatever the definition
        // refers to in it valid.
        karvon::cli::TCommandContext context;
        CLI::App app;
        karvon::cli::DefineCommands(app, context);
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 3 && args[0] == "man") {
            // The template holds the hand-written sections and the line that marks where the options and commands go.
            std::string page = ReadFile(args[1]);
            // The marker is a roff comment, so an unfilled template still formats. Its newline is
            // part of the match, and the whole line is replaced.
            const std::string marker = ".\\\" OPTIONS, COMMANDS AND EXIT STATUS\n";
            const std::size_t at = page.find(marker);
            if (at == std::string::npos) throw std::runtime_error(args[1] + " has no line " + marker);
            page.replace(at, marker.size(), ManReference(app));
            WriteFile(args[2], page);
        } else if (args.size() == 2 && args[0] == "bash") {
            WriteFile(args[1], BashCompletion(app));
        } else if (args.size() == 2 && args[0] == "zsh") {
            WriteFile(args[1], ZshCompletion(app));
        } else {
            // Wrong usage exits with 2, a failed read, write or marker search with 1, so a build
            // can tell them apart.
            std::cerr << "usage: karvon-cli-reference man TEMPLATE OUTPUT | bash OUTPUT | zsh OUTPUT\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
