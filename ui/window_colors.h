#pragma once

#include <QColor>

namespace karvon {

inline constexpr QColor SkyBlue{166, 202, 240};
inline constexpr QColor Navy{0, 0, 128};
inline constexpr QColor FdivNormalColor{255, 255, 255};
inline constexpr QColor FdivWarningColor{255, 0, 0};

}  // namespace karvon
