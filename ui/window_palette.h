#pragma once

#include <QPalette>

namespace karvon {

// The windows' own colours, complete in every role and colour group: dark text
// on the designed sky-blue ground, black text in white boxes, whatever palette
// the desktop theme brings. Taking only the ground from the design and the
// rest from a dark theme gave light grey text on light blue.
QPalette WindowPalette();

}  // namespace karvon
