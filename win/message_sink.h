#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "session/value_texts.h"

namespace karvon::win {

// Where the windows' messages go. Both kinds are modal: the caller waits
// until the user has closed the box.
class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    virtual void ShowMessage(HWND owner, std::string_view text) = 0;  // no icon, one OK button
    virtual void ShowError(HWND owner, std::string_view text) = 0;    // error icon, one OK button
};

// The real boxes, captioned with the application title.
class TMessageBoxSink final : public TMessageSink {
public:
    void ShowMessage(HWND owner, std::string_view text) override;
    void ShowError(HWND owner, std::string_view text) override;
};

// Runs one handler; an error it raises ends that handler only and is reported in the error box.
template <typename Action>
void RunReportingErrors(TMessageSink& messages, HWND owner, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        messages.ShowError(owner, ErrorBoxText(error.what()));
    } catch (...) {
        // Nothing is known about a foreign error: the box stays empty.
        messages.ShowError(owner, "");
    }
}

}  // namespace karvon::win
