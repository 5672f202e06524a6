#pragma once

#include <QRect>
#include <QString>

#include "layout/form_layout.h"

namespace karvon {

// Names a control and puts it at its designed place, in pixels at 96 dpi.
template <typename Control>
Control* Place(Control* control, const layout::TControlPlace& place) {
    control->setObjectName(QString::fromLatin1(place.Name));
    control->setGeometry(place.Left, place.Top, place.Width, place.Height);
    return control;
}

inline QString Caption(const layout::TControlPlace& place) { return QString::fromLatin1(place.Caption); }

}  // namespace karvon
