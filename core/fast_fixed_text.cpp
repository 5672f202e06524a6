// Plain form: FormatFixedPlain in reference/plain_fixed_text.cpp.
//
// FormatFixed rounds value to k units of 10^-n on its binary value, then writes
// the 18 significant digits of the double r = k * step with d decimals,
// rounding half up on the next one. Below 10^6 those digits lie within 10^-9 of
// k * 10^-n, either at or above it (reading k followed by zeros) or just below
// (reading k - 1 followed by nines). So:
//  - d = n: the text is k, either way;
//  - d = n - 1: the text is k / 10 rounded half up when the last digit of k is
//    not 5; when it is 5, it rounds up exactly when the digits reach k * 10^-n.

#include "fast_fixed_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>

#include "extended.h"

namespace karvon {

namespace {

constexpr int MaxDecimals = 6;

int DecimalDigits(std::uint64_t value) {
    int digits = 1;
    while (digits < 19 && value >= PowersOfTen[static_cast<std::size_t>(digits)]) ++digits;
    return digits;
}

// Whether the 18 significant digits of r reach k * 10^-n, for k * 10^-n >= 0.1.
// Those digits are r rounded to the unit u = 10^(E-17), E the decimal exponent
// of k * 10^-n, of which k * 10^-n is an even multiple (a tie goes to it). So they
// reach it exactly when r >= k * 10^-n - u / 2, which with r = m * 2^e reads
// m * 10^(17-E) >= (2k * 10^(17-E-n) - 1) * 2^(-e-1), all whole numbers.
bool DigitsReach(double r, std::uint64_t k, int n) {
    const int exponent = DecimalDigits(k) - 1 - n;  // -1 to 5 here
    const auto bits = std::bit_cast<std::uint64_t>(r);
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1074 - static_cast<int>(bits >> 52);  // -e - 1: 32 to 55 for 0.1 <= r < 10^6
    using Wide = unsigned __int128;
    const Wide scaled = Wide{significand} * PowersOfTen[static_cast<std::size_t>(17 - exponent)];
    const Wide threshold = 2 * Wide{k} * PowersOfTen[static_cast<std::size_t>(17 - exponent - n)] - 1;
    return (scaled >> shift) >= threshold;
}

constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
        pairs[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
        pairs[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
    }
    return pairs;
}();

}  // namespace

void WriteDigits(char* end, std::uint32_t value, int count) {
    for (; count >= 2; count -= 2, value /= 100) {
        end -= 2;
        std::memcpy(end, &DigitPairs[2 * (value % 100)], 2);
    }
    if (count == 1) *--end = static_cast<char>('0' + value % 10);
}

namespace {

// units * 10^-D as "whole<separator>fraction", the digits written two at a time.
template <int D>
std::string WriteScaled(std::uint64_t units, char separator) {
    constexpr auto Scale = PowersOfTen[D];
    const auto whole = static_cast<std::uint32_t>(units / Scale);  // at most 10^6 below the limit
    const auto fraction = static_cast<std::uint32_t>(units % Scale);
    const int wholeDigits = DecimalDigits(whole);
    std::string text(static_cast<std::size_t>(wholeDigits + 1 + D), separator);
    WriteDigits(text.data() + wholeDigits, whole, wholeDigits);
    WriteDigits(text.data() + text.size(), fraction, D);
    return text;
}

// units * 10^-d, 1 <= d <= 6.
std::string Write(std::uint64_t units, int d, char separator) {
    switch (d) {
        case 1: return WriteScaled<1>(units, separator);
        case 2: return WriteScaled<2>(units, separator);
        case 3: return WriteScaled<3>(units, separator);
        case 4: return WriteScaled<4>(units, separator);
        case 5: return WriteScaled<5>(units, separator);
        default: return WriteScaled<6>(units, separator);
    }
}

// k of step A: value / step in extended precision, rounded to a whole number.
// A float v = m * 2^e (m below 2^24) times 10^n = 5^n * 2^n is exact in a
// double and a multiple of 2^(e+n), so unless it is a half unit itself it lies
// at least 2^(e+n) (or 1/2, when whole) from the nearest one. The extended
// quotient differs from it by less than v * 10^n * 2^-51 < 2^(e-27) * 10^n,
// far closer for n <= 6, so both round to the same whole number. At an exact
// half unit the error of step decides, and the quotient is formed as written.
std::uint64_t RoundedUnits(double value, double step, int n) {
    if (static_cast<double>(static_cast<float>(value)) == value) {
        const double scaled = value * static_cast<double>(PowersOfTen[static_cast<std::size_t>(n)]);
        constexpr double TwoTo52 = 4503599627370496.0;
        const double whole = (scaled + TwoTo52) - TwoTo52;  // ties to even, below 2^52
        if (scaled - whole != 0.5 && whole - scaled != 0.5) return static_cast<std::uint64_t>(whole);
    }
    const Extended rounded = RoundToEvenIntegerNonNegative(Widen(value) / Widen(step));
    // A whole number below 2^53: the double holds it exactly and converts without the x87 unit.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(StoreDouble(rounded)));
}

// k units of 10^-n as units of 10^-d, d = n or n - 1; false where the 18
// digits would have to be read below 0.1.
bool ToWrittenUnits(std::uint64_t k, double step, int n, int d, std::uint64_t& units) {
    if (d == n) {
        units = k;
        return true;
    }
    const std::uint64_t lastDigit = k % 10;
    bool roundUp = lastDigit > 5;
    if (lastDigit == 5) {
        if (k < PowersOfTen[static_cast<std::size_t>(n - 1)]) return false;
        roundUp = DigitsReach(StoreDouble(Widen(static_cast<double>(k)) * Widen(step)), k, n);
    }
    units = k / 10 + (roundUp ? 1 : 0);
    return true;
}

}  // namespace

bool FastWrittenUnits(double value, double step, int n, int d, std::uint64_t& units) {
    if (!(value >= 0.0 && value < FastTextLimit) || n > MaxDecimals || d < 1 || (d != n && d != n - 1)) return false;
    return ToWrittenUnits(RoundedUnits(value, step, n), step, n, d, units);
}

std::string FastFixedText(double value, double step, int n, int d, char separator) {
    std::uint64_t units;
    if (!FastWrittenUnits(value, step, n, d, units)) return {};
    return Write(units, d, separator);
}

}  // namespace karvon
