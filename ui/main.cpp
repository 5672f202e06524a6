#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "packaging/build_info.h"
#include "ui/handler_guard.h"
#include "ui/message_sink.h"
#include "ui/startup.h"

namespace {

constexpr const char* HelpText =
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

// --help and --version are answered before Qt starts, so that they need no display.
std::optional<int> AnswerWithoutWindow(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "karvon-calc " << karvon::ProgramVersion << '\n';
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << HelpText;
            return 0;
        }
    }
    return std::nullopt;
}

// The menu's start directory is not the user's to count on; this one is, and
// myosc.cfg is still read from and added to the current directory.
void EnterDataHome() {
    namespace fs = std::filesystem;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path directory;
    if (dataHome != nullptr && fs::path(dataHome).is_absolute())
        directory = fs::path(dataHome) / "karvon-calc";
    else if (home != nullptr && *home != '\0')
        directory = fs::path(home) / ".local/share/karvon-calc";
    else {
        std::cerr << "karvon-calc: neither XDG_DATA_HOME nor HOME is set; staying in the current directory\n";
        return;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    if (!error) fs::current_path(directory, error);
    if (error)
        std::cerr << "karvon-calc: cannot work in " << directory << ": " << error.message()
                  << "; staying in the current directory\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = AnswerWithoutWindow(argc, argv)) return *exitCode;
    QApplication application(argc, argv);
    // Qt has taken its own options out of argv; anything else is a mistake a script should hear of.
    bool dataHome = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-home") == 0) {
            dataHome = true;
            continue;
        }
        std::cerr << "karvon-calc: error: unknown argument '" << argv[i] << "' (see karvon-calc --help)\n";
        return 2;
    }
    if (dataHome) EnterDataHome();
    // Lets the desktop match the window to its entry, for the taskbar's name and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(karvon::ApplicationId));
    karvon::TMessageBoxSink messages;
    karvon::RunReportingErrors(messages, [&] { karvon::RunProgram(application, messages); });
    // The calculator ends with 0 whatever happened.
    return 0;
}
