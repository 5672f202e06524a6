// Draws the Windows program's pictures with the Linux window's painter code:
// the icon's PNG sizes (joined into an .ico by the build) and the two family
// pictures for 100, 150 and 200 % of 96 dpi, as BMP files the resource
// compiler takes.
//
// Usage: karvon-win-art OUTPUT-DIRECTORY
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstdio>

#include "ui/app_icon.h"
#include "ui/family_picture.h"

namespace {

// The sizes Windows asks an icon for, from the title bar to the largest view.
constexpr int IconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
constexpr int Densities[] = {100, 150, 200};

bool WriteIconPng(const QString& path, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    karvon::ApplicationIcon().paint(&painter, QRect(0, 0, size, size));
    painter.end();
    return image.save(path, "PNG");
}

bool WritePicture(const QString& path, const QPixmap& picture) {
    // 24 bits: the resource compiler and LoadImage take them as they are.
    return picture.toImage().convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

}  // namespace

int main(int argc, char* argv[]) {
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 1) {
        std::fputs("usage: karvon-win-art OUTPUT-DIRECTORY\n", stderr);
        return 2;
    }
    const QDir output(args[0]);
    const auto fail = [](const QString& path) {
        std::fprintf(stderr, "error: cannot write %s\n", qPrintable(path));
        return 1;
    };
    if (!output.mkpath(QStringLiteral(".")))
        return fail(args[0]);
    for (int size : IconSizes) {
        const QString path = output.filePath(QStringLiteral("icon-%1.png").arg(size));
        if (!WriteIconPng(path, size))
            return fail(path);
    }
    for (int density : Densities) {
        const qreal ratio = density / 100.0;
        const QString karvon = output.filePath(QStringLiteral("karvon-%1.bmp").arg(density));
        const QString dorna = output.filePath(QStringLiteral("dorna-%1.bmp").arg(density));
        if (!WritePicture(karvon, karvon::KarvonPicture(ratio)))
            return fail(karvon);
        if (!WritePicture(dorna, karvon::DornaPicture(ratio)))
            return fail(dorna);
    }
    return 0;
}
