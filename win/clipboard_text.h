#pragma once

#include <string>

#include <windows.h>

namespace karvon::win {

// Puts text on the clipboard as Unicode text; false when the clipboard cannot be had.
bool PutClipboardText(HWND owner, const std::wstring& text);
// The clipboard's Unicode text, empty when it holds none.
std::wstring ClipboardText(HWND owner);

}  // namespace karvon::win
