#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

class QPainter;
class QRectF;

namespace karvon {

// Paints a picture into area, which may be any size.
using TIconPainter = void (*)(QPainter& painter, const QRectF& area);

// An icon drawn afresh at every size and pixel density that it is asked for,
// so that it stays sharp on high-density screens; sizes are those it names as
// available (in pixels at 96 dpi).
QIcon PaintedIcon(TIconPainter painter, const QList<QSize>& sizes);

}  // namespace karvon
