/*
 * Splits a number text into sign, digit runs and exponent, then measures those parts without
 * computing the number itself. The matcher shortens one view from the front, so the order of its
 * calls is the grammar. Leading zeros are dropped only when digits are counted.
 */
#include "fuzz/number_grammar.h"

namespace karvon::fuzzing {

namespace {

constexpr std::int64_t ExponentSaturation = 100000000;

// Consumes the longest run of characters from the set and returns it.
std::string_view TakeWhile(std::string_view& rest, std::string_view set) {
    // npos, returned when the whole rest matches, becomes the rest's full length here.
    const std::size_t length = std::min(rest.find_first_not_of(set), rest.size());
    const std::string_view taken = rest.substr(0, length);
    rest.remove_prefix(length);
    return taken;
}

bool TakeOne(std::string_view& rest, std::string_view set) {
    if (rest.empty() || set.find(rest.front()) == std::string_view::npos) return false;
    rest.remove_prefix(1);
    return true;
}

constexpr std::string_view Digits = "0123456789";

}  // namespace

std::optional<TNumberParts> MatchNumberGrammar(std::string_view text, char separator) {
    TNumberParts parts;
    std::string_view rest = text;
    TakeWhile(rest, " ");
    parts.Negative = !rest.empty() && rest.front() == '-';
    TakeOne(rest, "+-");
    parts.IntegerDigits = TakeWhile(rest, Digits);
    const bool hasSeparator = TakeOne(rest, std::string_view(&separator, 1));
    if (hasSeparator) parts.FractionDigits = TakeWhile(rest, Digits);
    // A lone separator passes and counts as zero, but "", "-" and "e5" do not.
    if (parts.IntegerDigits.empty() && parts.FractionDigits.empty() && !hasSeparator) return std::nullopt;
    if (TakeOne(rest, "eE")) {
        parts.NegativeExponent = !rest.empty() && rest.front() == '-';
        TakeOne(rest, "+-");
        parts.ExponentDigits = TakeWhile(rest, Digits);
    }
    TakeWhile(rest, " ");
    if (!rest.empty()) return std::nullopt;
    return parts;
}

std::size_t SignificantDigitCount(const TNumberParts& parts) {
    // For 0.050 the joined "0050" has its first non-zero digit at 2, so the count is 2.
    const std::string all = parts.IntegerDigits + parts.FractionDigits;
    const std::size_t first = all.find_first_not_of('0');
    return first == std::string::npos ? 0 : all.size() - first;
}

std::int64_t ExponentValue(const TNumberParts& parts) {
    std::int64_t exponent = 0;
    for (char digit : parts.ExponentDigits) {
        exponent = exponent * 10 + (digit - '0');
        // Checked after each digit, so a long run stops before it can overflow 64 bits.
        if (exponent > ExponentSaturation) {
            exponent = ExponentSaturation;
            break;
        }
    }
    return parts.NegativeExponent ? -exponent : exponent;
}

std::int64_t DecimalOrder(const TNumberParts& parts) {
    const auto fraction = static_cast<std::int64_t>(parts.FractionDigits.size());
    // 12.5e3 gives 3 - 1 + 3 = 5, the digit count of 12500.
    return static_cast<std::int64_t>(SignificantDigitCount(parts)) - fraction + ExponentValue(parts);
}

}  // namespace karvon::fuzzing
