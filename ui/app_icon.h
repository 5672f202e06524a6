#pragma once

#include <QIcon>

class QPainter;
class QRectF;

namespace karvon {

// A chip on sky blue, designed at 16 x 16 and drawn afresh at every size.
QIcon ApplicationIcon();

// The same picture painted into area, of any size.
void PaintApplicationIcon(QPainter& painter, const QRectF& area);

}  // namespace karvon
