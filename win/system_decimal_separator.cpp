/*
 * Passes the user's regional decimal mark to SetDecimalSeparator.
 */
#include "win/system_decimal_separator.h"

#include <windows.h>

#include "core/decimal_separator.h"

namespace karvon::win {

void ApplySystemDecimalSeparator() {
    wchar_t mark[8] = {};
    // A comma gives length 2; a failed call gives 0, which selects the full stop.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, mark, 8);
    // The length counts the terminating zero.
    const bool usable = length == 2 && mark[0] > 0 && mark[0] <= 0x7F;
    SetDecimalSeparator(usable ? static_cast<char>(mark[0]) : '.');
}

}  // namespace karvon::win
