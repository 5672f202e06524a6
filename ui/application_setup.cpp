#include "ui/application_setup.h"

#include <QApplication>

#include "ui/app_icon.h"
#include "session/app_title.h"
#include "ui/system_decimal_separator.h"

namespace karvon {

void ConfigureApplication(QApplication& application) {
    // The name, not the display name: Qt would append a display name to every window caption.
    application.setApplicationName(QString::fromLatin1(ApplicationTitle));
    // One style everywhere, so that the coloured, disabled FDIV box looks the same on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(ApplicationIcon());
    ApplySystemDecimalSeparator();
}

}  // namespace karvon
