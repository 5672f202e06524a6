#pragma once

#include <string>

namespace karvon {

// FormatFixed's text for value, n decimals of rounding (step: the double used
// for 10^-n) and d written, where it can be had without the 18-digit
// conversion: 0 <= value < 10^6, n <= 6, d = n or n - 1. Empty otherwise.
std::string FastFixedText(double value, double step, int n, int d, char separator);

// The same for a bus list item (n = 6, d = 5, step the double nearest 10^-6),
// written into text; false, with text unchanged, where it cannot be had so.
bool WriteBusListText(float value, char separator, std::string& text);

}  // namespace karvon
