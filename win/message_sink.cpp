/*
 * Both methods end in ShowBox, which converts the text and the caption to UTF-16 and shows a box;
 * only the icon flag differs.
 */
#include "win/message_sink.h"

#include "session/app_title.h"
#include "win/wide_text.h"

namespace karvon::win {

namespace {

void ShowBox(HWND owner, std::string_view text, UINT kind) {
    MessageBoxW(owner, Wide(text).c_str(), Wide(ApplicationTitle).c_str(), MB_OK | kind);
}

}  // namespace

void TMessageBoxSink::ShowMessage(HWND owner, std::string_view text) { ShowBox(owner, text, 0); }

void TMessageBoxSink::ShowError(HWND owner, std::string_view text) { ShowBox(owner, text, MB_ICONERROR); }

}  // namespace karvon::win
