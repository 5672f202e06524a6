#pragma once

#include <QProxyStyle>

#include "layout/form_layout.h"

namespace karvon {

// The application's style for drop-down lists: the pop-up opens below the box
// and shows the list's visible-item limit with a scroll bar, where Fusion would
// open it over the box as tall as the screen allows.
class TDropDownStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// Rows that a drop-down list shows at once, as the desktop convention has it.
inline constexpr int DropDownRows = layout::DropDownRows;

}  // namespace karvon
