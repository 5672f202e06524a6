#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace karvon::win {

// The program's texts are UTF-8; the Windows calls take UTF-16.
std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);
// What a window or control shows as its text, and a new text for it.
std::wstring WindowText(HWND window);
void SetText(HWND window, std::string_view text);

}  // namespace karvon::win
