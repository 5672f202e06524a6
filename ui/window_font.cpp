#include "ui/window_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace karvon {

namespace {

// Debian's fonts-wine ships Tahoma outside fontconfig's folders.
const char* const TahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf"};

QString LoadWindowFamily() {
    const QString tahoma = QStringLiteral("Tahoma");
    // families(), not hasFamily(): the latter accepts fontconfig's stand-ins.
    if (QFontDatabase::families().contains(tahoma))
        return tahoma;
    for (const char* file : TahomaFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(tahoma))
            return tahoma;
    }
    return QStringLiteral("DejaVu Sans");
}

}  // namespace

QFont WindowFont(int pixelHeight) {
    static const QString family = LoadWindowFamily();
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

}  // namespace karvon
