#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "extended.h"

namespace karvon {

// Rounds value to n decimals (n = 0 to 9) on its binary value, then writes it
// with the pattern's count of decimals ("0.00", "0.0000", "0.00000").
// Infinities and NaN are written "INF", "-INF" and "NAN", whatever the pattern.
std::string FormatFixed(double value, int n, std::string_view pattern, char separator);
std::string FormatFixed(double value, int n, std::string_view pattern);  // current separator

// "0x" and two upper-case hexadecimal digits.
std::string HexByteText(std::uint8_t value);

class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// Reads a decimal number text; throws EConvertError for anything else.
Extended ParseNumberText(std::string_view text, char separator);
Extended ParseNumberText(std::string_view text);  // current separator

}  // namespace karvon
