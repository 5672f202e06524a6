#pragma once

class QLocale;

namespace karvon {

// The locale's decimal mark when it is one ASCII character, "." otherwise:
// the number texts work on single bytes.
char DecimalSeparatorOf(const QLocale& locale);

// Sets the number texts' separator from the system's regional settings.
void ApplySystemDecimalSeparator();

}  // namespace karvon
