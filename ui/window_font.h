#pragma once

#include <QFont>

namespace karvon {

// The windows' face (Tahoma, or the nearest installed face) at a character
// height in pixels.
QFont WindowFont(int pixelHeight);

}  // namespace karvon
