/*
 * Formats a number in two separate roundings: first to n decimals in extended arithmetic, then to
 * the pattern's decimals on the decimal digits of the resulting double. The two counts are
 * independent, since n does not come from the pattern.
 */
#include "reference/plain_fixed_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/extended.h"

namespace karvon::reference {

namespace {

constexpr std::array<double, 10> RoundingSteps{1.0,    0.1,     0.01,     0.001,     0.0001,
                                               0.00001, 0.000001, 0.0000001, 0.00000001, 0.000000001};

// Nearest whole number, ties to even, by a rule of its own rather than the
// core's, so that a fault in either shows as a difference: below 2^63, adding
// 2^63 leaves no fraction bits, and the sum rounds as every operation does;
// from 2^63 on (and for infinities and NaNs) the value is its own.
Extended RoundedWhole(Extended value) {
    const Extended twoTo63 = Widen(0x1p63);
    const bool negative = value < Widen(0);
    const Extended size = negative ? -value : value;
    if (!(size < twoTo63)) return value;
    const Extended whole = (size + twoTo63) - twoTo63;
    return negative ? -whole : whole;
}

// 12.346 with n = 2 gives 1234.6 steps, rounded to 1235 and stored as the double nearest 12.35. An
// n outside 0 to 9 makes at() throw.
double RoundToDecimals(double value, int n) {
    const Extended step = Widen(RoundingSteps.at(static_cast<std::size_t>(n)));
    const Extended k = RoundedWhole(Widen(value) / step);
    return StoreDouble(k * step);
}

int PatternDecimals(std::string_view pattern) {
    const auto point = pattern.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
}

// "129" becomes "130"; "99" becomes "100", one digit longer, which WriteFixed allows for by
// measuring the length afterwards.
void IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string WriteFixed(double r, int d, char separator) {
    std::string scaled;
    // Also takes negative zero, which gets no sign below.
    if (r == 0.0) {
        scaled = "0";
    } else {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(r),
                                          std::chars_format::scientific, 17);
        const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        const auto e = text.find('e');
        std::string significant;
        significant += text[0];
        significant += text.substr(2, e - 2);
        const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
        // The number of leading digits that reach the last decimal. The double nearest 12.35 has
        // digits 12349999... and exponent 1; with d = 2 four are kept, "1234", and the 9 after
        // them raises it to "1235".
        const int kept = exponent + d + 1;
        const int total = static_cast<int>(significant.size());
        if (kept <= 0) {
            // At kept = 0 the first digit lies just past the last decimal: 0.07 with one decimal
            // rounds to "1", printed as 0.1.
            scaled = (kept == 0 && significant[0] >= '5') ? "1" : "0";
        } else if (kept >= total) {
            scaled = significant + std::string(static_cast<std::size_t>(kept - total), '0');
        } else {
            scaled = significant.substr(0, static_cast<std::size_t>(kept));
            if (significant[static_cast<std::size_t>(kept)] >= '5') IncrementDigits(scaled);
        }
    }
    // Leaves at least one digit before the separator: "5" with two decimals becomes "005", then
    // 0.05.
    if (scaled.size() < static_cast<std::size_t>(d) + 1)
        scaled.insert(0, static_cast<std::size_t>(d) + 1 - scaled.size(), '0');
    const std::size_t integerDigits = scaled.size() - static_cast<std::size_t>(d);

    std::string out;
    if (r < 0.0) out += '-';
    out.append(scaled, 0, integerDigits);
    if (d > 0) {
        out += separator;
        out.append(scaled, integerDigits, std::string::npos);
    }
    return out;
}

}  // namespace

std::string FormatFixedPlain(double value, int n, std::string_view pattern, char separator) {
    return WriteFixed(RoundToDecimals(value, n), PatternDecimals(pattern), separator);
}

}  // namespace karvon::reference
