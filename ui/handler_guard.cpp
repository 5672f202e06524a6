#include "ui/handler_guard.h"

#include <exception>

#include "session/value_texts.h"

namespace karvon {

void RunReportingErrors(TMessageSink& messages, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        messages.ShowError(QString::fromStdString(ErrorBoxText(error.what())));
    } catch (...) {
        // Nothing is known about a foreign exception: the box stays empty.
        messages.ShowError(QString());
    }
}

}  // namespace karvon
