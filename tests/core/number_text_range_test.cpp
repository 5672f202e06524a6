#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/extended.h"
#include "core/number_text.h"

namespace karvon {
namespace {

// Texts whose value lies near the ends of the extended range: the value must
// come out as long as it is representable, even when 10^k on the way is not.
struct RangeCase {
    const char* name;
    std::string text;
    double mantissa;  // the value is mantissa x 10^power, beyond the range of a double
    int power;
};

// mantissa x 10^power by steps of 10^+-100, each rounded once; far within the
// tolerance below, and formed otherwise than the parser forms its powers.
Extended Scaled(double mantissa, int power) {
    Extended value = Widen(mantissa);
    for (; power >= 100; power -= 100) value = value * Widen(1e100);
    for (; power <= -100; power += 100) value = value / Widen(1e100);
    for (; power > 0; --power) value = value * Widen(10);
    for (; power < 0; ++power) value = value / Widen(10);
    return value;
}

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ParseNumberTextRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ParseNumberTextRangeTest, ReadsRepresentableValues) {
    const RangeCase& c = GetParam();
    const Extended value = ParseNumberText(c.text, '.');
    EXPECT_GT(value, Widen(0));
    EXPECT_NEAR(StoreDouble(value / Scaled(c.mantissa, c.power)), 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumberTextRangeTest,
    testing::Values(RangeCase{"ManyDigitsWithExponentBelowTheRange", std::string(100, '1') + "e-4990",
                              1.1111111111, -4891},
                    RangeCase{"NearTheSmallestNormalValue", "12e-4932", 1.2, -4931},
                    RangeCase{"SubnormalValue", "1e-4940", 1.0, -4940},
                    RangeCase{"LargestPowerOfTenWithin", "1e4932", 1.0, 4932}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ParseNumberTextRange, ValuesBelowEveryExtendedValueReadAsZero) {
    EXPECT_EQ(ParseNumberText("1e-5000", '.'), Widen(0));
    EXPECT_EQ(ParseNumberText("1.5e-99999999999", '.'), Widen(0));
}

TEST(ParseNumberTextRange, ValuesAboveTheRangeAreRefused) {
    for (const char* text : {"2e4932", "1e4933", "0.1e5000"})
        EXPECT_THROW(ParseNumberText(text, '.'), EConvertError) << text;
}

}  // namespace
}  // namespace karvon
