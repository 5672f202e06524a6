#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace karvon {

inline constexpr std::array<std::uint64_t, 19> PowersOfTen = [] {
    std::array<std::uint64_t, 19> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// Values from 0 up to below this have a text without the 18-digit conversion.
inline constexpr double FastTextLimit = 1e6;

// FormatFixed's text for value, n decimals of rounding (step: the double used
// for 10^-n) and d written, where it can be had without the 18-digit
// conversion: 0 <= value < FastTextLimit, n <= 6, d = n or n - 1. Empty otherwise.
std::string FastFixedText(double value, double step, int n, int d, char separator);

// The same text as a whole number of units of 10^-d; false under the same
// conditions as FastFixedText's empty text.
bool FastWrittenUnits(double value, double step, int n, int d, std::uint64_t& units);

// The count last digits of value, zeros in front, ending just before end.
void WriteDigits(char* end, std::uint32_t value, int count);

}  // namespace karvon
