#pragma once

#include <QColor>

#include "layout/form_layout.h"

namespace karvon {

constexpr QColor ToQColor(layout::TColor color) { return QColor(color.Red, color.Green, color.Blue); }

inline constexpr QColor SkyBlue = ToQColor(layout::SkyBlue);
inline constexpr QColor Navy = ToQColor(layout::Navy);
inline constexpr QColor FdivNormalColor = ToQColor(layout::FdivNormalColor);
inline constexpr QColor FdivWarningColor = ToQColor(layout::FdivWarningColor);
// The result boxes are disabled, yet their values are the point of the window:
// darker than the style's disabled grey, and black where grey would vanish on red.
inline constexpr QColor ResultTextColor{96, 96, 96};
inline constexpr QColor WarningTextColor{0, 0, 0};

}  // namespace karvon
