#pragma once

namespace karvon {

// The decimal mark that number texts are written and read with.
// Process-wide; the window sets it from the system's regional settings.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

}  // namespace karvon
