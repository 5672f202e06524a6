#include "ui/window_palette.h"

#include "ui/window_colors.h"

namespace karvon {

namespace {

constexpr QColor ButtonFaceColor{240, 240, 240};
constexpr QColor HighlightColor{48, 140, 198};

}  // namespace

QPalette WindowPalette() {
    // Qt derives every role from the button face and the ground: black text
    // and white boxes on a light ground, in all three colour groups.
    QPalette palette(ButtonFaceColor, SkyBlue);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, HighlightColor);
    return palette;
}

}  // namespace karvon
