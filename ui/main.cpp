#include <QApplication>

#include "ui/handler_guard.h"
#include "ui/message_sink.h"
#include "ui/startup.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    karvon::TMessageBoxSink messages;
    karvon::RunReportingErrors(messages, [&] { karvon::RunProgram(application, messages); });
    // The calculator ends with 0 whatever happened.
    return 0;
}
