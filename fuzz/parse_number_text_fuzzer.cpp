// ParseNumberText on arbitrary bytes: the first byte picks the separator
// ("," for a comma, "." for anything else), the rest is the text.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/number_text.h"
#include "fuzz/number_grammar.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace karvon;
using fuzzing::Require;
using namespace karvon::fuzzing;

// Beyond these the accumulation or the scaling may leave the extended range,
// which is the one way a grammatical text may fail.
constexpr std::size_t OverflowDigits = 4900;
constexpr std::int64_t OverflowOrder = 4900;
// The digit-by-digit accumulation rounds once per digit.
const X87Extended RelativeTolerance = 1e-14;

bool MayOverflow(const TNumberParts& parts) {
    if (SignificantDigitCount(parts) == 0) return false;
    return SignificantDigitCount(parts) >= OverflowDigits || DecimalOrder(parts) >= OverflowOrder;
}

// The value by the library's correctly rounded reading, when it is a normal extended value.
bool ReferenceValue(const TNumberParts& parts, X87Extended& value) {
    if (SignificantDigitCount(parts) == 0 || SignificantDigitCount(parts) >= OverflowDigits) return false;
    if (DecimalOrder(parts) >= OverflowOrder || DecimalOrder(parts) <= -OverflowOrder) return false;
    std::string plain = parts.IntegerDigits.empty() ? "0" : parts.IntegerDigits;
    if (!parts.FractionDigits.empty()) plain += "." + parts.FractionDigits;
    char exponent[24];
    const auto written = std::to_chars(std::begin(exponent), std::end(exponent), ExponentValue(parts));
    plain += 'e';
    plain.append(exponent, written.ptr);
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return result.ec == std::errc{} && result.ptr == plain.data() + plain.size() && std::isnormal(value);
}

// The result on the x87 unit, which the library's reading uses, whichever type the build uses.
void CheckAccepted(const TNumberParts& parts, Extended extended) {
    Require(IsFinite(extended));
    const X87Extended result = ToX87(extended);
    if (SignificantDigitCount(parts) == 0) {
        Require(result == 0);
        return;
    }
    X87Extended reference = 0;
    if (!ReferenceValue(parts, reference)) return;
    Require(std::signbit(result) == parts.Negative);
    Require(std::fabs(std::fabs(result) - reference) <= RelativeTolerance * reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char separator = data[0] == ',' ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto parts = MatchNumberGrammar(text, separator);
    try {
        const Extended result = ParseNumberText(text, separator);
        Require(parts.has_value());
        CheckAccepted(*parts, result);
    } catch (const EConvertError& error) {
        // what() is a C string, so a NUL in the text ends both.
        const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
        Require(std::string_view(error.what()) == std::string_view(expected.c_str()));
        Require(!parts.has_value() || MayOverflow(*parts));
    }
    return 0;
}
