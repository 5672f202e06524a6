#pragma once

#include <windows.h>

namespace karvon::win {

// The window procedure of a window whose messages an object handles: the
// object comes with WM_NCCREATE as the creation parameter, learns its window
// there and is kept in the window's user data; before that, and once the
// object has cleared the user data, the default procedure answers.
template <typename Owner, HWND Owner::*Window, LRESULT (Owner::*Handle)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK OwnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->*Window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return (self->*Handle)(message, wParam, lParam);
}

}  // namespace karvon::win
