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
    Extended expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ParseNumberTextRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ParseNumberTextRangeTest, ReadsRepresentableValues) {
    const RangeCase& c = GetParam();
    const Extended value = ParseNumberText(c.text, '.');
    EXPECT_GT(value, 0.0L);
    EXPECT_NEAR(value / c.expected, 1.0L, 1e-9L);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumberTextRangeTest,
    testing::Values(RangeCase{"ManyDigitsWithExponentBelowTheRange", std::string(100, '1') + "e-4990",
                              1.1111111111e-4891L},
                    RangeCase{"NearTheSmallestNormalValue", "12e-4932", 1.2e-4931L},
                    RangeCase{"SubnormalValue", "1e-4940", 1e-4940L},
                    RangeCase{"LargestPowerOfTenWithin", "1e4932", 1e4932L}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(ParseNumberTextRange, ValuesBelowEveryExtendedValueReadAsZero) {
    EXPECT_EQ(ParseNumberText("1e-5000", '.'), 0.0L);
    EXPECT_EQ(ParseNumberText("1.5e-99999999999", '.'), 0.0L);
}

TEST(ParseNumberTextRange, ValuesAboveTheRangeAreRefused) {
    for (const char* text : {"2e4932", "1e4933", "0.1e5000"})
        EXPECT_THROW(ParseNumberText(text, '.'), EConvertError) << text;
}

}  // namespace
}  // namespace karvon
