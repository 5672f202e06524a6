/*
 * Answers 0 to the combo box pop-up hint and leaves the other hints to the base style.
 */
#include "ui/drop_down_style.h"

namespace karvon {

int TDropDownStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace karvon
