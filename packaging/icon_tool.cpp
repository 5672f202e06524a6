// Draws the installed application icons from the window's own icon, which paints
// itself at any size: one SVG and the PNG sizes the desktop asks for, in the icon
// theme's folder layout; or, with --web, the browser page's app icons.
//
// Usage: karvon-icon-tool OUTPUT-DIRECTORY ICON-NAME SIZE...
//        karvon-icon-tool --web OUTPUT-DIRECTORY
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/app_icon.h"
#include "ui/window_colors.h"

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

// A maskable icon keeps its picture inside the middle circle of 80 % that
// every mask shape leaves; the ground around it is the icon's own.
constexpr double MaskableShare = 0.7;

bool WritePng(const QString& path, int size, bool maskable = false) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(maskable ? karvon::SkyBlue : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (maskable) {
        const double side = size * MaskableShare;
        const double margin = (size - side) / 2;
        karvon::PaintApplicationIcon(painter, QRectF(margin, margin, side, side));
    } else {
        karvon::ApplicationIcon().paint(&painter, QRect(0, 0, size, size));
    }
    painter.end();
    return image.save(path, "PNG");
}

// The names the page's manifest gives its icons.
bool WriteWebIcons(const QDir& output) {
    return output.mkpath(QStringLiteral(".")) && WritePng(output.filePath(QStringLiteral("icon-192.png")), 192) &&
           WritePng(output.filePath(QStringLiteral("icon-512.png")), 512) &&
           WritePng(output.filePath(QStringLiteral("icon-maskable-512.png")), 512, true);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Drawing needs no display; the offscreen platform spares the build one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("--web")) {
        if (WriteWebIcons(QDir(args[1]))) return 0;
        std::fprintf(stderr, "error: cannot write the page's icons to %s\n", qPrintable(args[1]));
        return 1;
    }
    if (args.size() < 3) {
        std::fputs("usage: karvon-icon-tool OUTPUT-DIRECTORY ICON-NAME SIZE...\n"
                   "       karvon-icon-tool --web OUTPUT-DIRECTORY\n", stderr);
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
