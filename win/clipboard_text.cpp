/*
 * Moves text between std::wstring and the Windows clipboard, opening the clipboard for the given
 * window and closing it again before each return that follows a successful opening.
 */
#include "win/clipboard_text.h"

#include <cstring>

namespace karvon::win {

bool PutClipboardText(HWND owner, const std::wstring& text) {
    // CF_UNICODETEXT data ends with a zero, so it is counted and copied too: "182.00" takes (6 +
    // 1) * 2 = 14 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    // Emptying drops the former contents and gives owner the clipboard, so it comes before
    // SetClipboardData.
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // The clipboard owns the memory once it has taken it.
    if (!put)
        GlobalFree(memory);
    return put;
}

std::wstring ClipboardText(HWND owner) {
    if (!OpenClipboard(owner))
        return {};
    std::wstring text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(memory))) {
            // Copied under the lock, as the handle stays the clipboard's and may not be used after
            // CloseClipboard.
            text = chars;
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace karvon::win
