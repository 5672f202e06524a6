#pragma once

#include <windows.h>

#include "layout/form_layout.h"

namespace karvon::win {

inline constexpr int DesignDpi = 96;

// Pixels at 96 dpi to pixels at the window's density; every size is laid out
// anew at the density, nothing is drawn small and enlarged.
struct TDpiScale {
    int Dpi = DesignDpi;

    int operator()(int designed) const { return MulDiv(designed, Dpi, DesignDpi); }
    RECT WindowRect(const layout::TControlPlace& place) const {
        const int left = (*this)(place.WindowLeft());
        const int top = (*this)(place.WindowTop());
        return {left, top, left + (*this)(place.Width), top + (*this)(place.Height)};
    }
};

}  // namespace karvon::win
