/*
 * Reduces a locale's decimal mark to the single char that the number code takes.
 */
#include "ui/system_decimal_separator.h"

#include <QLocale>

#include "core/decimal_separator.h"

namespace karvon {

char DecimalSeparatorOf(const QLocale& locale) {
    const QString mark = locale.decimalPoint();
    // A comma is kept; the Arabic mark U+066B lies above 0x7F and becomes a point.
    if (mark.size() != 1 || mark.front().unicode() > 0x7F)
        return '.';
    return static_cast<char>(mark.front().unicode());
}

void ApplySystemDecimalSeparator() { SetDecimalSeparator(DecimalSeparatorOf(QLocale::system())); }

}  // namespace karvon
