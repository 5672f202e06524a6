/*
 * Wraps a paint function in an icon engine that calls it for each request instead of scaling a
 * stored picture. Direct painting and pixmap requests both end in paint().
 */
#include "ui/painted_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace karvon {

namespace {

class TPaintedIconEngine final : public QIconEngine {
public:
    TPaintedIconEngine(TIconPainter painter, QList<QSize> sizes) : m_painter(painter), m_sizes(std::move(sizes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // The paint function may move, scale and set pens freely; the caller's painter gets its
        // state back afterwards.
        painter->save();
        m_painter(*painter, QRectF(rect));
        painter->restore();
    }

    // Qt asks for the size in device pixels: drawn at that size, nothing is scaled up.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        // A new QPixmap has undefined content, and the function need not cover the whole area.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
    QIconEngine* clone() const override { return new TPaintedIconEngine(m_painter, m_sizes); }
    QString key() const override { return QStringLiteral("karvon-painted"); }

private:
    TIconPainter m_painter;
    QList<QSize> m_sizes;
};

}  // namespace

QIcon PaintedIcon(TIconPainter painter, const QList<QSize>& sizes) {
    // The QIcon takes ownership of the engine.
    return QIcon(new TPaintedIconEngine(painter, sizes));
}

}  // namespace karvon
