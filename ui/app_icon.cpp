#include "ui/app_icon.h"

#include <QPainter>

#include "ui/painted_icon.h"
#include "ui/window_colors.h"

namespace karvon {

void PaintApplicationIcon(QPainter& painter, const QRectF& area) {
    // Designed on a 16-unit grid.
    painter.translate(area.topLeft());
    painter.scale(area.width() / 16.0, area.height() / 16.0);
    painter.fillRect(QRectF(0, 0, 16, 16), SkyBlue);
    const QColor pin(150, 150, 156);
    for (int along = 5; along <= 10; along += 5) {
        painter.fillRect(QRectF(along, 1, 1, 14), pin);
        painter.fillRect(QRectF(1, along, 14, 1), pin);
    }
    painter.fillRect(QRectF(3, 3, 10, 10), QColor(40, 40, 46));
    // One device pixel of light along the package's upper edge, and the pin 1 mark.
    painter.fillRect(QRectF(3, 3, 10, 16.0 / area.height()), QColor(110, 110, 120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 200, 200));
    painter.drawEllipse(QRectF(4, 4, 2, 2));
}

QIcon ApplicationIcon() {
    return PaintedIcon(PaintApplicationIcon, {QSize(16, 16), QSize(32, 32), QSize(48, 48)});
}

}  // namespace karvon
