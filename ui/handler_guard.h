#pragma once

#include <functional>

#include "ui/message_sink.h"

namespace karvon {

// Runs one event handler (or the start-up). An exception ends it there and is
// shown in the error box; it never reaches Qt's event loop.
void RunReportingErrors(TMessageSink& messages, const std::function<void()>& action);

}  // namespace karvon
