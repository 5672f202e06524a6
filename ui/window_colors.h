#pragma once

#include <QColor>

namespace karvon {

inline constexpr QColor SkyBlue{166, 202, 240};
inline constexpr QColor Navy{0, 0, 128};
inline constexpr QColor FdivNormalColor{255, 255, 255};
inline constexpr QColor FdivWarningColor{255, 0, 0};
// The result boxes are disabled, yet their values are the point of the window:
// darker than the style's disabled grey, and black where grey would vanish on red.
inline constexpr QColor ResultTextColor{96, 96, 96};
inline constexpr QColor WarningTextColor{0, 0, 0};

}  // namespace karvon
