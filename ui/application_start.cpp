/*
 * Constructs the QApplication while a message handler of its own collects what Qt reports. After a
 * successful start the earlier handler is put back and receives the held messages in their order;
 * a fatal message instead prints one line and ends the process.
 */
#include "ui/application_start.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace karvon {

namespace {

// Owns copies of category and text, since the context's pointers need not outlast the handler
// call.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

// Shared at file level because a Qt message handler is a plain function and gets no pointer to its
// caller's data.
std::vector<THeldMessage> HeldMessages;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        HeldMessages.push_back({type, QByteArray(context.category), message});
        return;
    }
    // The window system's own first word says why (for X11: "could not connect to display :0").
    const bool noDisplayNamed = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    std::cerr << "karvon-calc: error: ";
    if (noDisplayNamed)
        std::cerr << "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else
        std::cerr << "cannot open the window: "
                  << (HeldMessages.empty() ? message : HeldMessages.front().Text).section(QLatin1Char('\n'), 0, 0)
                         .trimmed().toStdString();
    std::cerr << "; karvon-calc-cli needs no display\n";
    // Ends without running destructors or exit handlers on the half-built QApplication; after a
    // return, Qt would abort.
    std::_Exit(NoDisplayExitCode);
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(HoldOrEnd);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const THeldMessage& held : HeldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.isEmpty() ? nullptr : held.Category.constData());
        previous(held.Type, context, held.Text);
    }
    HeldMessages.clear();
    return application;
}

}  // namespace karvon
