#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karvon::fuzzing {

// The parts of a number text, as an independent reading of its grammar:
// blanks, sign, digits, separator and digits, exponent, blanks.
struct TNumberParts {
    bool Negative = false;
    std::string IntegerDigits;
    std::string FractionDigits;
    bool NegativeExponent = false;
    std::string ExponentDigits;
};

std::optional<TNumberParts> MatchNumberGrammar(std::string_view text, char separator);

// Digits from the first non-zero one on; 0 for a zero value.
std::size_t SignificantDigitCount(const TNumberParts& parts);

// The exponent, saturated far beyond any finite extended value.
std::int64_t ExponentValue(const TNumberParts& parts);

// The power of ten of the value's leading digit plus one: 3 for 123.4, -1 for 0.05.
std::int64_t DecimalOrder(const TNumberParts& parts);

}  // namespace karvon::fuzzing
