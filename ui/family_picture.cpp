/*
 * Draws a chip package into a pixmap: pins first, then the body, then the two lines of text on it.
 * The order matters, since the body covers the inner ends of the pins and the text lies on the
 * body. Coordinates are in 96 dpi pixels throughout; the pixmap's device pixel ratio does the
 * scaling.
 */
#include "ui/family_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include "ui/window_colors.h"
#include "ui/window_font.h"

namespace karvon {

namespace {

constexpr QColor PinColor{198, 198, 204};
constexpr QColor PinEdgeColor{120, 120, 128};
constexpr QColor BodyTopColor{78, 80, 88};
constexpr QColor BodyBottomColor{34, 35, 40};
constexpr QColor MarkingColor{236, 236, 236};
constexpr QColor SubMarkingColor{160, 162, 170};

// The package sits in the middle of the part of the picture that the window shows.
constexpr QRect Body{29, 23, 72, 72};
constexpr int PinLength = 8;
constexpr int PinWidth = 3;

void DrawPins(QPainter& painter, int pinsPerSide) {
    painter.setPen(PinEdgeColor);
    painter.setBrush(PinColor);
    // Whole-pixel spacing, with the remainder split between both ends. 8 pins give pitch 72 / 9 =
    // 8 and first (72 - 56) / 2 = 8; 6 pins give pitch 10 and first (72 - 50) / 2 = 11.
    const int pitch = Body.width() / (pinsPerSide + 1);
    const int first = (Body.width() - pitch * (pinsPerSide - 1)) / 2;
    for (int i = 0; i < pinsPerSide; ++i) {
        const int along = first + i * pitch - PinWidth / 2;
        painter.drawRect(Body.left() + along, Body.top() - PinLength, PinWidth, PinLength);
        // QRect::bottom() and right() name the last pixel inside, so the pins outside start one
        // further on.
        painter.drawRect(Body.left() + along, Body.bottom() + 1, PinWidth, PinLength);
        painter.drawRect(Body.left() - PinLength, Body.top() + along, PinLength, PinWidth);
        painter.drawRect(Body.right() + 1, Body.top() + along, PinLength, PinWidth);
    }
}

void DrawBody(QPainter& painter) {
    QLinearGradient shade(Body.topLeft(), Body.bottomRight());
    shade.setColorAt(0.0, BodyTopColor);
    shade.setColorAt(1.0, BodyBottomColor);
    painter.setPen(Qt::black);
    painter.setBrush(shade);
    // An outline one pixel wide adds a pixel to the rectangle's width and height, so 71 x 71
    // covers the 72 x 72 body.
    painter.drawRect(Body.adjusted(0, 0, -1, -1));
    // Pin 1 mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(SubMarkingColor);
    painter.drawEllipse(QPoint(Body.left() + 9, Body.top() + 9), 3, 3);
}

void DrawMarking(QPainter& painter, const QString& familyName) {
    QFont nameFont = WindowFont(14);
    nameFont.setBold(true);
    painter.setFont(nameFont);
    painter.setPen(MarkingColor);
    // The name gets a band 24 high, from 18 to 42 below the body's top; the smaller line below
    // gets 44 to 62, so the two bands do not overlap.
    painter.drawText(Body.adjusted(0, 18, 0, -30), Qt::AlignCenter, familyName);

    painter.setFont(WindowFont(9));
    painter.setPen(SubMarkingColor);
    painter.drawText(Body.adjusted(0, 44, 0, -10), Qt::AlignCenter, QStringLiteral("MCU"));
}

}  // namespace

QPixmap FamilyPicture(const QString& familyName, int pinsPerSide, qreal devicePixelRatio) {
    // Rounded up, so that a fractional ratio such as 1.25 does not cut off a part of a pixel at
    // the edge.
    QPixmap picture(qCeil(FamilyPictureWidth * devicePixelRatio), qCeil(FamilyPictureHeight * devicePixelRatio));
    // The painter then draws in pixels at 96 dpi.
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(SkyBlue);
    QPainter painter(&picture);
    DrawPins(painter, pinsPerSide);
    DrawBody(painter);
    DrawMarking(painter, familyName);
    return picture;
}

QPixmap KarvonPicture(qreal devicePixelRatio) {
    return FamilyPicture(QStringLiteral("Karvon"), 8, devicePixelRatio);
}

QPixmap DornaPicture(qreal devicePixelRatio) { return FamilyPicture(QStringLiteral("Dorna"), 6, devicePixelRatio); }

}  // namespace karvon
