// Draws the installed application icons from the window's own icon, which paints
// itself at any size: one SVG and the PNG sizes the desktop asks for, in the icon
// theme's folder layout.
//
// Usage: karvon-icon-tool OUTPUT-DIRECTORY ICON-NAME SIZE...
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/app_icon.h"

namespace {

// The window icon's design size, which the SVG keeps as its own.
constexpr int DesignSize = 16;

bool WriteSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(DesignSize, DesignSize));
    svg.setViewBox(QRect(0, 0, DesignSize, DesignSize));
    svg.setTitle(QStringLiteral("Karvon PLL clock calculator"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    karvon::ApplicationIcon().paint(&painter, QRect(0, 0, DesignSize, DesignSize));
    return painter.end();
}

bool WritePng(const QString& path, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    karvon::ApplicationIcon().paint(&painter, QRect(0, 0, size, size));
    painter.end();
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
    // Drawing needs no display; the offscreen platform spares the build one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) {
        std::fputs("usage: karvon-icon-tool OUTPUT-DIRECTORY ICON-NAME SIZE...\n", stderr);
        return 2;
    }
    const QDir output(args[0]);
    const QString name = args[1];
    const auto fail = [](const QString& path) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        return 1;
    };
    const QString svgPath = output.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name));
    if (!output.mkpath(QStringLiteral("scalable/apps")) || !WriteSvg(svgPath)) return fail(svgPath);
    for (const QString& sizeText : args.mid(2)) {
        const int size = sizeText.toInt();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString pngPath = output.filePath(QStringLiteral("%1/%2.png").arg(folder, name));
        if (size <= 0 || !output.mkpath(folder) || !WritePng(pngPath, size)) return fail(pngPath);
    }
    return 0;
}
