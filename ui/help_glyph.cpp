/*
 * Paints a disc with a bold question mark centred on it, both sized from the area given, and hands
 * that function to PaintedIcon to be called at each size.
 */
#include "ui/help_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/painted_icon.h"
#include "ui/window_font.h"

namespace karvon {

namespace {

constexpr QColor DiscColor{0, 84, 166};
constexpr QColor MarkColor{255, 255, 255};

void PaintHelpGlyph(QPainter& painter, const QRectF& area) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DiscColor);
    // At 16 pixels the margin is half a pixel on each side.
    const QRectF disc = area.adjusted(area.width() / 32, area.height() / 32, -area.width() / 32, -area.height() / 32);
    painter.drawEllipse(disc);

    // 16 pixels give a height of 13 (12.8 rounded); the lower limit of 1 keeps a tiny area from
    // asking for a font of height 0.
    QFont font = WindowFont(qMax(1, qRound(area.height() * 0.8)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(MarkColor);
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QIcon HelpGlyph() { return PaintedIcon(PaintHelpGlyph, {QSize(16, 16), QSize(32, 32)}); }

}  // namespace karvon
