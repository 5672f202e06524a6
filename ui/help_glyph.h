#pragma once

#include <QIcon>

namespace karvon {

// A white question mark on a blue disc: reads as help at 16 pixels, and is
// drawn afresh at every pixel density. The style's own help glyph reads as a
// red cross at that size, which users take for "close" or "error".
QIcon HelpGlyph();

}  // namespace karvon
