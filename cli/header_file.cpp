/*
 * Builds the text of a C header that opens with the command that made it. HeaderFile drops the
 * arguments that name an output place, passes the others through ShellQuoted and wraps the
 * fragment in an include guard.
 */
#include "header_file.h"

#include "packaging/build_info.h"

namespace karvon::cli {

namespace {

constexpr std::string_view ProgramName = "karvon-calc-cli";

bool Bare(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_-./,:=+@%").find(c) != std::string_view::npos;
}

// Without the cast, a byte such as 0xC3 would be negative where char is signed and fail the test;
// with it, UTF-8 text counts as printable.
bool Printable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f; }

// -o FILE and --depfile FILE in any spelling: where the header and its
// depfile go is no part of its text, so that "-o pll.h", "-o other/pll.h" and
// "> pll.h" write the same bytes.
bool OutputOption(std::string_view argument) {
    return argument == "-o" || argument == "--output" || argument == "--depfile" || argument.starts_with("--output=") ||
           argument.starts_with("--depfile=") || (argument.starts_with("-o") && argument.size() > 2);
}

// An output option whose value is the next argument.
bool TakesNextArgument(std::string_view argument) {
    return argument == "-o" || argument == "--output" || argument == "--depfile";
}

}  // namespace

std::string ShellQuoted(std::string_view argument) {
    // An empty argument must not count as bare, or it would vanish from the command; it becomes
    // ''.
    bool bare = !argument.empty();
    bool printable = argument.find("*/") == std::string_view::npos;
    for (char c : argument) {
        bare = bare && Bare(c);
        printable = printable && Printable(c);
    }
    if (bare) return std::string(argument);
    std::string quoted;
    if (printable) {
        quoted = "'";
        // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and
        // reopens them: it's becomes 'it'\''s'.
        for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }
    static constexpr char Digits[] = "0123456789abcdef";
    quoted = "$'";
    for (std::size_t k = 0; k < argument.size(); ++k) {
        const auto byte = static_cast<unsigned char>(argument[k]);
        const bool closesComment = argument[k] == '/' && k > 0 && argument[k - 1] == '*';
        if (!Printable(argument[k]) || argument[k] == '\'' || argument[k] == '\\' || closesComment) {
            quoted += "\\x";
            quoted += Digits[byte >> 4];
            quoted += Digits[byte & 0xF];
        } else {
            quoted += argument[k];
        }
    }
    return quoted + "'";
}

std::string HeaderFile(std::string_view prefix, const std::vector<std::string>& arguments, std::string_view fragment) {
    std::string command(ProgramName);
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        if (OutputOption(arguments[k])) {
            // Steps onto the option's value, and the loop's own increment then passes it.
            if (TakesNextArgument(arguments[k])) ++k;
            continue;
        }
        command += " " + ShellQuoted(arguments[k]);
    }
    // A prefix of MY_ gives MY_CLOCK_SETTINGS_H, so headers with different prefixes can be
    // included together.
    const std::string guard = std::string(prefix) + "CLOCK_SETTINGS_H";
    return "/* Written by " + std::string(ProgramName) + " " + ProgramVersion + "; run it again rather than edit:\n" +
           " * " + command + "\n */\n#ifndef " + guard + "\n#define " + guard + "\n\n" + std::string(fragment) +
           "\n#endif /* " + guard + " */\n";
}

}  // namespace karvon::cli
