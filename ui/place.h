#pragma once

#include <QRect>
#include <QString>

namespace karvon {

// Names a control and puts it at its designed place, in pixels at 96 dpi.
template <typename Control>
Control* Place(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

}  // namespace karvon
