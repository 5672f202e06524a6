#include <QApplication>
#include <cstring>
#include <iostream>
#include <memory>

#include "packaging/build_info.h"
#include "ui/application_start.h"
#include "ui/data_home.h"
#include "ui/handler_guard.h"
#include "ui/message_sink.h"
#include "ui/startup.h"
#include "ui/window_arguments.h"

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so that none of it needs a display.
    const karvon::TWindowArguments arguments = karvon::ReadWindowArguments(argc, argv);
    switch (arguments.Action) {
        case karvon::TWindowArguments::TAction::PrintVersion:
            std::cout << "karvon-calc " << karvon::ProgramVersion << '\n';
            return 0;
        case karvon::TWindowArguments::TAction::PrintHelp:
            std::cout << karvon::WindowHelpText;
            return 0;
        case karvon::TWindowArguments::TAction::Refuse:
            std::cerr << "karvon-calc: error: " << arguments.Error << '\n';
            return 2;
        case karvon::TWindowArguments::TAction::OpenWindow:
            break;
    }
    if (arguments.DataHome) karvon::EnterDataHome();
    const std::unique_ptr<QApplication> application = karvon::StartApplication(argc, argv);
    // Qt has taken its options out of argv; one it did not take (such as -display
    // on another platform than X11) is as much a mistake as an unknown one.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-home") == 0) continue;
        std::cerr << "karvon-calc: error: unknown argument '" << argv[i] << "' (see karvon-calc --help)\n";
        return 2;
    }
    // Lets the desktop match the window to its entry, for the taskbar's name and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(karvon::ApplicationId));
    karvon::TMessageBoxSink messages;
    karvon::RunReportingErrors(messages, [&] { karvon::RunProgram(*application, messages); });
    // The calculator ends with 0 whatever happened.
    return 0;
}
