// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "win/console_answer.h"
#include "win/message_sink.h"
#include "win/startup.h"
#include "win/system_decimal_separator.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    if (const std::optional<int> exitCode = karvon::win::AnswerOnConsole())
        return *exitCode;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    karvon::win::ApplySystemDecimalSeparator();
    karvon::win::TMessageBoxSink messages;
    karvon::win::RunReportingErrors(messages, nullptr, [&] { karvon::win::RunProgram(instance, messages, show); });
    // The calculator ends with 0 whatever happened.
    return 0;
}
