#include "ui/app_icon.h"

#include <QPainter>
#include <QPixmap>

#include "ui/window_colors.h"

namespace karvon {

QIcon ApplicationIcon() {
    QPixmap icon(16, 16);
    icon.fill(SkyBlue);
    QPainter painter(&icon);
    painter.setPen(QColor(150, 150, 156));
    for (int along = 5; along <= 10; along += 5) {
        painter.drawLine(along, 1, along, 14);
        painter.drawLine(1, along, 14, along);
    }
    painter.fillRect(3, 3, 10, 10, QColor(40, 40, 46));
    painter.fillRect(4, 4, 2, 2, QColor(200, 200, 200));
    return QIcon(icon);
}

}  // namespace karvon
