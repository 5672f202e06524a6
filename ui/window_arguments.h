#pragma once

#include <string>

namespace karvon {

// What the window's command line asks for, read before Qt starts so that
// --help, --version and a mistake are answered without a display.
struct TWindowArguments {
    enum class TAction { OpenWindow, PrintHelp, PrintVersion, Refuse };
    TAction Action = TAction::OpenWindow;
    bool DataHome = false;
    std::string Error;  // for Refuse: the line that says what is wrong
};

// Qt's own options (with their values) are passed over; Qt takes them itself.
TWindowArguments ReadWindowArguments(int argc, const char* const argv[]);

extern const char* const WindowHelpText;

}  // namespace karvon
