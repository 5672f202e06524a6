#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "decimal_separator.h"
#include "fast_fixed_text.h"
#include "messages.h"

namespace karvon {

namespace {

// Step A: round to n decimals in extended precision, store as double.
double RoundToDecimals(double value, int n) {
    const Extended step = Widen(RoundingSteps.at(static_cast<std::size_t>(n)));
    const Extended k = RoundToEvenInteger(Widen(value) / step);
    return StoreDouble(k * step);
}

// Adds one unit to the last digit of a decimal digit string, with carry.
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

// Step B: 18 significant digits (ties to even), then cut to d decimals rounding half up.
std::string WriteFixed(double r, int d, char separator) {
    std::string scaled;  // the value times 10^d, as decimal digits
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
        significant += text.substr(2, e - 2);  // 18 digits d.ddd…
        const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
        const int kept = exponent + d + 1;  // digits at or above 10^-d
        const int total = static_cast<int>(significant.size());
        if (kept <= 0) {
            scaled = (kept == 0 && significant[0] >= '5') ? "1" : "0";
        } else if (kept >= total) {
            scaled = significant + std::string(static_cast<std::size_t>(kept - total), '0');
        } else {
            scaled = significant.substr(0, static_cast<std::size_t>(kept));
            if (significant[static_cast<std::size_t>(kept)] >= '5') IncrementDigits(scaled);
        }
    }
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

[[noreturn]] void ThrowNotAFloat(std::string_view text) {
    throw EConvertError(NotANumberMessage(text));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^k in extended precision; exact up to 10^27.
Extended PowerOfTen(std::int64_t k) {
    Extended result = 1.0L;
    Extended factor = 10.0L;
    while (k > 0) {
        if (k & 1) result *= factor;
        factor *= factor;
        k >>= 1;
    }
    return result;
}

// value / 10^k. Where 10^k itself lies beyond the extended range the division
// goes in steps, so that a quotient that is representable does not become zero.
Extended DivideByPowerOfTen(Extended value, std::int64_t k) {
    constexpr std::int64_t Step = 4096;  // 10^4096 is well within the range
    while (k > Step && !std::isfinite(PowerOfTen(k))) {
        value /= PowerOfTen(Step);
        k -= Step;
    }
    return value / PowerOfTen(k);
}

}  // namespace

std::string FormatFixed(double value, TFixedFormat format, char separator) {
    const int n = format.Rounding;
    const double step = RoundingSteps.at(static_cast<std::size_t>(n));
    std::string text = FastFixedText(value, step, n, format.Written(), separator);
    if (!text.empty()) return text;
    // No digits can show an infinity or NaN: they are named instead.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0.0 ? "-INF" : "INF";
    return WriteFixed(RoundToDecimals(value, n), format.Written(), separator);
}

std::string FormatFixed(double value, TFixedFormat format) { return FormatFixed(value, format, DecimalSeparator()); }

std::string FormatFixed(double value, int n, std::string_view pattern, char separator) {
    return FormatFixed(value, TFixedFormat{n, pattern}, separator);
}

std::string FormatFixed(double value, int n, std::string_view pattern) {
    return FormatFixed(value, TFixedFormat{n, pattern}, DecimalSeparator());
}

std::string HexByteText(std::uint8_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    return std::string{'0', 'x', Digits[value >> 4], Digits[value & 0x0F]};
}

Extended ParseNumberText(std::string_view text, char separator) {
    // Exponents are clamped far beyond the extended range so that no integer overflows.
    constexpr std::int64_t ExponentClamp = 1000000;

    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    Extended value = 0.0L;
    bool taken = false;
    while (i < n && IsDigit(text[i])) {
        value = value * 10.0L + Widen(text[i] - '0');
        taken = true;
        ++i;
    }
    std::int64_t decimals = 0;
    if (i < n && text[i] == separator) {
        taken = true;
        ++i;
        while (i < n && IsDigit(text[i])) {
            value = value * 10.0L + Widen(text[i] - '0');
            ++decimals;
            ++i;
        }
    }
    if (!taken) ThrowNotAFloat(text);

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        while (i < n && IsDigit(text[i])) {
            if (exponent < ExponentClamp) exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }

    while (i < n && text[i] == ' ') ++i;
    if (i < n) ThrowNotAFloat(text);
    if (!std::isfinite(value)) ThrowNotAFloat(text);

    const std::int64_t power = exponent - decimals;
    Extended result = value;
    if (value != 0.0L) {
        if (power > 0)
            result = value * PowerOfTen(power);
        else if (power < 0)
            result = DivideByPowerOfTen(value, -power);
    }
    if (!std::isfinite(result)) ThrowNotAFloat(text);
    return negative ? -result : result;
}

Extended ParseNumberText(std::string_view text) { return ParseNumberText(text, DecimalSeparator()); }

}  // namespace karvon
