#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "extended.h"

namespace karvon {

// The doubles nearest 10^-n, n = 0 to 9: the rounding step of n decimals.
inline constexpr std::array<double, 10> RoundingSteps{1.0,     0.1,      0.01,      0.001,      0.0001,
                                                      0.00001, 0.000001, 0.0000001, 0.00000001, 0.000000001};

// A number text: rounded to Rounding decimals on the binary value, then
// written with the pattern's count of decimals.
struct TFixedFormat {
    int Rounding;
    std::string_view Pattern;

    constexpr int Written() const {
        const auto point = Pattern.find('.');
        return point == std::string_view::npos ? 0 : static_cast<int>(Pattern.size() - point - 1);
    }
};

// The texts the user reads: oscillator list items, bus list items, and the
// result boxes (VCO, reference clock, lock time, flash clock).
inline constexpr TFixedFormat OscillatorItemFormat{5, "0.0000"};
inline constexpr TFixedFormat BusItemFormat{6, "0.00000"};
inline constexpr TFixedFormat ResultFormat{2, "0.00"};

// Rounds value to n decimals (n = 0 to 9) on its binary value, then writes it
// with the pattern's count of decimals ("0.00", "0.0000", "0.00000").
// Infinities and NaN are written "INF", "-INF" and "NAN", whatever the pattern.
std::string FormatFixed(double value, int n, std::string_view pattern, char separator);
std::string FormatFixed(double value, int n, std::string_view pattern);  // current separator
std::string FormatFixed(double value, TFixedFormat format, char separator);
std::string FormatFixed(double value, TFixedFormat format);  // current separator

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
