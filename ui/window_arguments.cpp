/*
 * Turns argv into a TWindowArguments in two passes. The first looks for a help or version request;
 * the second records --data-home, matches Qt's options against the tables below and refuses
 * whatever is left. argv is only read, so Qt's options stay in it.
 */
#include "ui/window_arguments.h"

#include <algorithm>
#include <string_view>

namespace karvon {

// The extern declaration in the header gives this const pointer external linkage; without it the
// name would be local to this file.
const char* const WindowHelpText =
    "Usage: karvon-calc [--data-home] [Qt options]\n"
    "       karvon-calc [--help | --version]\n"
    "\n"
    "Opens the Karvon and Dorna PLL clock calculator window. Oscillators added with\n"
    "\"Add New Osc\" are kept in myosc.cfg in the current directory.\n"
    "\n"
    "  --data-home  work in $XDG_DATA_HOME/karvon-calc (~/.local/share/karvon-calc),\n"
    "               created when missing; the desktop menu starts the window so\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Qt's own options, such as -platform offscreen or -style fusion, are accepted.\n"
    "karvon-calc-cli gives the same results on the command line.\n";

namespace {

// The options QApplication and its X11 platform take out of argv (Qt 6), each
// also with two dashes; the test of the window's options checks them against Qt.
constexpr std::string_view QtOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-session", "-qwindowgeometry",
    "-geometry", "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-display", "-name", "-visual",
    "-style", "-stylesheet"};
constexpr std::string_view QtFlags[] = {"-reverse", "-testability", "-nograb", "-dograb",
                                        "-widgetcount", "-qdevel", "-qdebug"};
// Matched as prefixes, since the value follows in the same argument: "-style=fusion" uses up no
// further argument.
constexpr std::string_view QtOptionsJoined[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// "--style" is "-style" to Qt.
std::string_view QtName(std::string_view argument) {
    // Only one dash is dropped, so "---style" becomes "--style", matches no table and is refused.
    return argument.starts_with("--") ? argument.substr(1) : argument;
}

}  // namespace

TWindowArguments ReadWindowArguments(int argc, const char* const argv[]) {
    TWindowArguments result;
    const auto refuse = [&result](std::string error) {
        result.Action = TWindowArguments::TAction::Refuse;
        result.Error = std::move(error) + " (see karvon-calc --help)";
        return result;
    };
    // A pass of its own, so that help and version win over mistakes anywhere on the line: "--bogus
    // --help" prints the help. If both are given, the first one decides.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            result.Action = TWindowArguments::TAction::PrintVersion;
            return result;
        }
        if (argument == "--help" || argument == "-h") {
            result.Action = TWindowArguments::TAction::PrintHelp;
            return result;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::string_view name = QtName(argument);
        // Compared with the argument as typed, not with the Qt name, so "-data-home" is refused.
        if (argument == "--data-home") {
            result.DataHome = true;
        } else if (IsOneOf(name, QtOptionsWithValue)) {
            // The increment steps over the value, which is therefore never checked as an option
            // itself. With "-style" last and argc 2, i goes from 1 to 2, equals argc, and the
            // missing value is refused before argv[2] is read.
            if (++i == argc) return refuse("Qt's option " + std::string(argument) + " needs a value");
        } else if (IsOneOf(name, QtFlags) ||
                   std::any_of(std::begin(QtOptionsJoined), std::end(QtOptionsJoined),
                               [name](std::string_view joined) { return name.starts_with(joined); })) {
            continue;
        } else {
            return refuse("unknown argument '" + std::string(argument) + "'");
        }
    }
    return result;
}

}  // namespace karvon
