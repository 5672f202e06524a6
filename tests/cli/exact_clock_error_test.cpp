/*
 * Checks the exact arithmetic behind the reported clock error, one layer at a time. A decimal text
 * becomes a fraction in lowest terms or a reason for refusal, a PLL setting becomes a multiplier
 * over a divisor, and the two together with a target give an error in ppm. The later tests feed
 * parsed texts straight into the error class, so they lean on the parsing tested first. What
 * matters throughout is that nothing passes through floating point: rounding happens only in the
 * printed text, while comparisons with a tolerance use the full value.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "session/exact_clock_error.h"

namespace karvon::cli {
namespace {

// The outermost accepted values use it on both sides of the fraction: 1e16 is TenTo16 / 1 and
// 1e-16 is 1 / TenTo16.
constexpr std::uint64_t TenTo16 = 10'000'000'000'000'000;

struct DecimalCase {
    const char* text;
    TDecimalStatus status;
    TDecimalRatio value;  // when Ok
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case. The quotes
// keep leading blanks and the empty text visible.
void PrintTo(const DecimalCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ExactDecimalTest : public testing::TestWithParam<DecimalCase> {};

// The value is compared only when the text is accepted, so the empty braces of the refused cases
// are never looked at.
TEST_P(ExactDecimalTest, ReadsTheTextExactlyOrSaysWhyNot) {
    const DecimalCase& c = GetParam();
    const TParsedDecimal parsed = ExactDecimal(c.text);
    EXPECT_EQ(parsed.Status, c.status);
    if (c.status == TDecimalStatus::Ok) {
        EXPECT_EQ(parsed.Value.Numerator, c.value.Numerator);
        EXPECT_EQ(parsed.Value.Denominator, c.value.Denominator);
    }
}

// Significant digits are counted without outer zeros: 24.2 followed by nineteen zeros passes, but
// a final 1 after such zeros makes them all count and is refused. Reduction shows in
// 0.1234567890123456, where both 1234567890123456 and 10^16 are divided by 64. A zero stays zero
// under a huge exponent or a minus sign, while 1 with the same exponent is beyond the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactDecimalTest,
    testing::Values(
        // In lowest terms; zeros around the digits cost nothing.
        DecimalCase{"2.2", TDecimalStatus::Ok, {11, 5}},
        DecimalCase{"24.2000000000000000000", TDecimalStatus::Ok, {121, 5}},
        DecimalCase{"0000016", TDecimalStatus::Ok, {16, 1}},
        DecimalCase{"14.3182", TDecimalStatus::Ok, {71591, 5000}},
        DecimalCase{"33.333", TDecimalStatus::Ok, {33333, 1000}},
        // The grammar of the number texts: blanks, sign, exponent with or without digits, a lone point.
        DecimalCase{"  +16 ", TDecimalStatus::Ok, {16, 1}},
        DecimalCase{"1.6e1", TDecimalStatus::Ok, {16, 1}},
        DecimalCase{"2420E-2", TDecimalStatus::Ok, {121, 5}},
        DecimalCase{"1E", TDecimalStatus::Ok, {1, 1}},
        DecimalCase{".", TDecimalStatus::Ok, {0, 1}},
        DecimalCase{"-0", TDecimalStatus::Ok, {0, 1}},
        DecimalCase{"0e99999999999999999999", TDecimalStatus::Ok, {0, 1}},
        // The limits: 16 significant digits, 1e-16 to 1e16.
        DecimalCase{"1234567890123456", TDecimalStatus::Ok, {1234567890123456, 1}},
        DecimalCase{"0.1234567890123456", TDecimalStatus::Ok, {19290123283179, 156250000000000}},
        DecimalCase{"1e16", TDecimalStatus::Ok, {TenTo16, 1}},
        DecimalCase{"0.0000000000000001", TDecimalStatus::Ok, {1, TenTo16}},
        DecimalCase{"12345678901234567", TDecimalStatus::BeyondLimit, {}},
        DecimalCase{"24.20000000000000000001", TDecimalStatus::BeyondLimit, {}},
        DecimalCase{"2e16", TDecimalStatus::BeyondLimit, {}},
        DecimalCase{"1e17", TDecimalStatus::BeyondLimit, {}},
        DecimalCase{"1e-17", TDecimalStatus::BeyondLimit, {}},
        DecimalCase{"1e99999999999999999999", TDecimalStatus::BeyondLimit, {}},
        DecimalCase{"1e-99999999999999999999", TDecimalStatus::BeyondLimit, {}},
        DecimalCase{"-1", TDecimalStatus::Negative, {}},
        DecimalCase{"", TDecimalStatus::NotANumber, {}},
        DecimalCase{"abc", TDecimalStatus::NotANumber, {}},
        DecimalCase{"1.2.3", TDecimalStatus::NotANumber, {}},
        DecimalCase{"1 2", TDecimalStatus::NotANumber, {}},
        DecimalCase{"\t1", TDecimalStatus::NotANumber, {}},
        DecimalCase{"1,5", TDecimalStatus::NotANumber, {}},
        DecimalCase{"e5", TDecimalStatus::NotANumber, {}}));

struct RatioCase {
    TMcuFamily family;
    // The dividers stand in the order SYNR, REFDV, POSTDIV. The closing float is 0 because the
    // expected ratio follows from the dividers alone.
    TPllCandidate setting;
    TClockRatio ratio;
};

// For Karvon {4, 1, 3} the multiplier is 2 x (4 + 1) = 10 and the divisor (1 + 1) x 4 x 3 = 24.
// For Dorna {1, 15, 31} they are 2 x 2 = 4 and 16 x 2 x 32 = 1024.
TEST(BusClockRatio, IsTwiceSynrPlusOneOverRefdvPlusOneTimesTheBusDivisor) {
    const RatioCase cases[] = {
        {mfKarvon, {10, 0, 0, 0.0f}, {22, 2}},     // POSTDIV 0 halves the VCO
        {mfKarvon, {4, 1, 3, 0.0f}, {10, 24}},     // else 4 x POSTDIV
        {mfKarvon, {127, 63, 31, 0.0f}, {256, 7936}},
        {mfDorna, {3, 0, 0, 0.0f}, {8, 2}},        // 2 x (POSTDIV + 1)
        {mfDorna, {1, 15, 31, 0.0f}, {4, 1024}},
    };
    // Both terms are compared as they stand, so the ratio must come back unreduced: 22 / 2, not 11
    // / 1.
    for (const RatioCase& c : cases) {
        const TClockRatio ratio = BusClockRatio(c.family, c.setting);
        EXPECT_EQ(ratio.Multiplier, c.ratio.Multiplier) << int(c.setting.Synr);
        EXPECT_EQ(ratio.Divisor, c.ratio.Divisor) << int(c.setting.Synr);
    }
}

// The clock is osc x ratio, and its error is taken relative to target. Both frequencies are texts,
// so that no binary rounding enters before the parser sees them.
struct PpmCase {
    const char* name;
    const char* osc;
    TClockRatio ratio;
    const char* target;
    const char* text;
    const char* ppb;  // the same to the nearest part per billion
    // True only for a clock equal to the target, not for an error that merely prints as 0.000.
    bool zero;
};

void PrintTo(const PpmCase& c, std::ostream* out) { *out << c.name; }

class ExactPpmTest : public testing::TestWithParam<PpmCase> {};

// The parse status is not looked at here, so every osc and target in the cases has to be a text
// that ExactDecimal accepts.
TEST_P(ExactPpmTest, GivesTheClocksOwnErrorToThreeDecimalsAndInPpb) {
    const PpmCase& c = GetParam();
    const TExactPpm ppm(ExactDecimal(c.osc).Value, c.ratio, ExactDecimal(c.target).Value);
    EXPECT_EQ(ppm.Text(), c.text);
    EXPECT_EQ(ppm.PpbText(), c.ppb);
    EXPECT_EQ(ppm.IsZero(), c.zero);
}

// A ratio of one, which makes the oscillator text itself the clock under test.
constexpr TClockRatio Unity{2, 2};

// Against a target of 1, the clock 1.0000000005 is off by 0.0005 ppm or 0.5 ppb, a half in both
// outputs, which gives 0.001 and 1. The case 1.0000000025 tells rounding away from zero from
// rounding to even: 0.0025 must become 0.003, not 0.002.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactPpmTest,
    testing::Values(
        // Where the 32-bit value and the clock disagree (ppm column 0.032, 8.589, -5.602).
        PpmCase{"TwoPointTwoTimesElevenIsExact", "2.2", {22, 2}, "24.2", "0.000", "0", true},
        PpmCase{"FloatSaysMoreThanTheClock", "21.0526", {38, 24}, "33.333", "8.500", "8500", false},
        PpmCase{"FloatSaysLessThanTheClock", "21.3330", {50, 32}, "33.333", "-5.625", "-5625", false},
        PpmCase{"ExactHitOfAFloatHit", "16", {6, 4}, "24", "0.000", "0", true},
        // Rounding: halves away from zero, no sign on a zero.
        PpmCase{"HalfRoundsUp", "1.0000000005", Unity, "1", "0.001", "1", false},
        PpmCase{"NegativeHalfRoundsDown", "0.9999999995", Unity, "1", "-0.001", "-1", false},
        PpmCase{"BelowHalfRoundsToZero", "1.000000000499999", Unity, "1", "0.000", "0", false},
        PpmCase{"SmallNegativeRoundsToAnUnsignedZero", "0.9999999996", Unity, "1", "0.000", "0", false},
        PpmCase{"TwoAndAHalfThousandthsAwayFromZero", "1.0000000025", Unity, "1", "0.003", "3", false},
        PpmCase{"WholePpm", "1.0000025", Unity, "1", "2.500", "2500", false},
        // The far ends of the bus ranges.
        PpmCase{"HundredTimesTheTarget", "50", Unity, "0.5", "99000000.000", "99000000000", false},
        PpmCase{"HundredthOfTheTarget", "0.5", Unity, "50", "-990000.000", "-990000000", false},
        // Sixteen digits on both sides.
        PpmCase{"SixteenDigits", "1.000000000000001", Unity, "1.000000000000002", "0.000", "0", false},
        PpmCase{"SixteenDigitsApart", "9999999999999999", Unity, "9999999999999998", "0.000", "0", false}),
    [](const testing::TestParamInfo<PpmCase>& info) { return std::string(info.param.name); });

struct ToleranceCase {
    const char* osc;
    const char* tolerance;
    bool within;
};

// An error equal to the tolerance still passes. 1.000000000000001 is off by 1e-15 of the target,
// which is 1e-9 ppm, so 0.000000001 accepts it and 0.0000000009999999 does not.
TEST(ExactPpm, ToleranceIsComparedExactlyAndInclusively) {
    // The clock is 2.5 ppm above or below the target exactly.
    const ToleranceCase cases[] = {
        {"1.0000025", "2.5", true},       {"1.0000025", "2.499999999999999", false},
        {"0.9999975", "2.5", true},       {"0.9999975", "2.4999999", false},
        {"1.0000025", "1e16", true},      {"1", "0", true},
        {"1.000000000000001", "0", false}, {"1.000000000000001", "0.000000001", true},
        {"1.000000000000001", "0.0000000009999999", false},
    };
    for (const ToleranceCase& c : cases) {
        const TExactPpm ppm(ExactDecimal(c.osc).Value, Unity, {1, 1});
        EXPECT_EQ(ppm.Within(ExactDecimal(c.tolerance).Value), c.within) << c.osc << " within " << c.tolerance;
    }
}

// 16.00000000000001 MHz x 72 / 48 (SYNR 35, REFDV 11, POSTDIV 1) against
// 24.00000105033712 MHz: a limb's low word plus the carry into it wraps, and
// the tolerance lies within 1e-16 ppm of the error.
TEST(ExactPpm, KeepsTheCarriesBetweenLimbs) {
    const TExactPpm ppm(ExactDecimal("16.00000000000001").Value, {72, 48}, ExactDecimal("24.00000105033712").Value);
    EXPECT_TRUE(ppm.IsNegative());
    EXPECT_EQ(ppm.Text(), "-0.044");
    // The two tolerances differ by 1e-16 ppm and enclose the error, so a slip in the low digits
    // turns one of the answers round.
    EXPECT_FALSE(ppm.Within(ExactDecimal("0.0437640441263749").Value));
    EXPECT_TRUE(ppm.Within(ExactDecimal("0.043764044126375").Value));
}

TEST(ExactPpm, TakesEveryOperandAtItsLimitAndRefusesBeyond) {
    constexpr std::uint32_t FactorLimit = 1u << 20;
    // The largest clock against the smallest target: no product leaves 256 bits.
    const TExactPpm largest({ExactLimit, 1}, {FactorLimit, 1}, {1, ExactLimit});
    // The comparison still answers for an error whose figure is too large to print; only Text
    // throws.
    EXPECT_FALSE(largest.Within({ExactLimit, 1}));
    EXPECT_THROW((void)largest.Text(), std::overflow_error);
    // The clock is a tiny fraction of the target, so the error lies just short of -1000000 ppm. It
    // prints as the full million, is within 1000000, and is outside 999999.999999999, the last
    // tolerance below.
    const TExactPpm smallest({1, ExactLimit}, {1, FactorLimit}, {ExactLimit, 1});
    EXPECT_TRUE(smallest.IsNegative());
    EXPECT_EQ(smallest.Text(), "-1000000.000");
    EXPECT_TRUE(smallest.Within({1000000, 1}));
    EXPECT_FALSE(smallest.Within({999999999999999, 1000000000}));

    // A factor above the limit, a zero divisor, a zero target and an oscillator above the limit
    // are refused on construction. In the last line the operands are valid and it is Within that
    // refuses the tolerance.
    EXPECT_THROW(TExactPpm({1, 1}, {FactorLimit + 1, 1}, {1, 1}), std::invalid_argument);
    EXPECT_THROW(TExactPpm({1, 1}, {1, 0}, {1, 1}), std::invalid_argument);
    EXPECT_THROW(TExactPpm({1, 1}, Unity, {0, 1}), std::invalid_argument);
    EXPECT_THROW(TExactPpm({ExactLimit + 1, 1}, Unity, {1, 1}), std::invalid_argument);
    EXPECT_THROW(TExactPpm({1, 1}, Unity, {1, 1}).Within({1, ExactLimit + 1}), std::invalid_argument);
}

}  // namespace
}  // namespace karvon::cli
