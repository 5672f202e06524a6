#pragma once

#include <string>
#include <string_view>

namespace karvon::reference {

// FormatFixed as first written: every text through the 18 significant digits
// of the rounded double, with no shortcut.
std::string FormatFixedPlain(double value, int n, std::string_view pattern, char separator);

}  // namespace karvon::reference
