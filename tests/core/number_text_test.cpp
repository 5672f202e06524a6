/*
 * Checks the two ways between numbers and text: values written with fixed decimals or as a
 * hexadecimal byte, and text read back as an Extended. Tables of named rows feed the parameterized
 * tests, which pass the decimal separator in each call, while two further tests switch the
 * separator in force and then put the point back. Results are compared exactly, so a change in how
 * or when a value is rounded shows as a failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "core/decimal_separator.h"
#include "core/extended.h"
#include "core/number_text.h"

namespace karvon {
namespace {

// The two roundings have separate inputs: n is the number of decimals kept first, and the zeros
// after the point in pattern set how many are finally shown. With 0.515625 and n 6 the first
// rounding changes nothing, then five decimals turn the tie up to 0.51563.
struct FormatCase {
    const char* name;
    double value;
    int n;
    const char* pattern;
    const char* expected;
};

class FormatFixedTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, WritesTheTwiceRoundedText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.n, c.pattern, '.'), c.expected);
}

// Float literals stand for the 32-bit values the calculator holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTest,
    testing::Values(
        FormatCase{"OscItem14_31818", 14.31818f, 5, "0.0000", "14.3182"},
        FormatCase{"OscItem2_00005", 2.00005f, 5, "0.0000", "2.0001"},
        FormatCase{"OscItem19_44755RoundedAboveTie", 19.44755f, 5, "0.0000", "19.4476"},
        FormatCase{"OscItem4_59225Reads4999", 4.59225f, 5, "0.0000", "4.5922"},
        FormatCase{"OscItem10_00305Reads5000", 10.00305f, 5, "0.0000", "10.0031"},
        FormatCase{"OscItemCarryIntoNewDigit", 9.99996f, 5, "0.0000", "10.0000"},
        FormatCase{"OscItemOne", 1.0, 5, "0.0000", "1.0000"},
        FormatCase{"OscItemTwo", 2.0, 5, "0.0000", "2.0000"},
        FormatCase{"OscItemFifty", 50.0, 5, "0.0000", "50.0000"},
        FormatCase{"OscItem29_821009", 29.821009f, 5, "0.0000", "29.8210"},
        FormatCase{"BusItemExactTieRoundsUp", 0.515625, 6, "0.00000", "0.51563"},
        FormatCase{"BusItemHalf", 0.5, 6, "0.00000", "0.50000"},
        FormatCase{"BusItemFortyThirds", static_cast<float>(40.0 / 3.0), 6, "0.00000", "13.33333"},
        FormatCase{"BusItemEightNinths", std::bit_cast<float>(0x3F638E3Au), 6, "0.00000", "0.88889"},
        FormatCase{"BoxEighty", 80.0, 2, "0.00", "80.00"},
        FormatCase{"BoxZero", 0.0, 2, "0.00", "0.00"},
        FormatCase{"BoxLockTime", 256.0 / 3.0 + 150.0, 2, "0.00", "235.33"},
        FormatCase{"BoxStoredValueBelowTie", 9.995, 2, "0.00", "9.99"},
        FormatCase{"BoxFlashClock", static_cast<float>(2.2f / 3.0f), 2, "0.00", "0.73"},
        FormatCase{"Negative", -2.5, 2, "0.00", "-2.50"},
        // Ties of the first rounding go to the even neighbour, below zero as above.
        FormatCase{"NegativeTieToEvenZero", -0.0005, 3, "0.000", "0.000"},
        FormatCase{"NegativeHalfTieToEvenZero", -0.5, 0, "0", "0"},
        FormatCase{"NegativeTieToEvenBelow", -2.5, 0, "0", "-2"},
        FormatCase{"NegativeTieToEvenAbove", -3.5, 0, "0", "-4"},
        FormatCase{"TieToEvenBelow", 2.5, 0, "0", "2"},
        FormatCase{"HugeValueKeepsEveryDigit", 1.0e20, 2, "0.00", "100000000000000000000.00"},
        FormatCase{"InfinityIsNamed", std::numeric_limits<double>::infinity(), 5, "0.0000", "INF"},
        FormatCase{"NegativeInfinityIsNamed", -std::numeric_limits<double>::infinity(), 2, "0.00", "-INF"},
        FormatCase{"NanIsNamed", std::numeric_limits<double>::quiet_NaN(), 2, "0.00", "NAN"},
        FormatCase{"NegativeNanIsNamed", -std::numeric_limits<double>::quiet_NaN(), 6, "0.00000", "NAN"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(FormatFixed, WritesTheDecimalSeparatorInForce) {
    EXPECT_EQ(FormatFixed(14.31818f, 5, "0.0000", ','), "14,3182");
    // The separator stays set after the test ends. A failed EXPECT does not leave the test, so the
    // point is still put back below for tests that format without naming a separator.
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatFixed(0.5, 6, "0.00000"), "0,50000");
    SetDecimalSeparator('.');
    EXPECT_EQ(FormatFixed(0.5, 6, "0.00000"), "0.50000");
}

TEST(HexByteText, WritesTwoUpperCaseDigits) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "0x00"}, {15, "0x0F"}, {68, "0x44"}, {196, "0xC4"}, {255, "0xFF"}};
    // Printed as an int, since a std::uint8_t would go to the stream as a character.
    for (const auto& [value, expected] : cases) EXPECT_EQ(HexByteText(value), expected) << int{value};
}

struct ParseCase {
    const char* name;
    const char* text;
    char separator;
    // For 14.3182 the rows give 143182 / 10000, two exact integers and one rounding; widening the
    // double 14.3182 would bring in the error of the double.
    Extended expected;
};

class ParseNumberTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTextTest, ReadsTheValue) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseNumberText(c.text, c.separator), c.expected);
}

// The exponents of 21 digits do not fit a 64-bit integer, yet zero stays zero and a tiny value
// becomes zero instead of being refused. A lone separator reads as zero, and an E without digits
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumberTextTest,
    testing::Values(ParseCase{"OscillatorItem", "14.3182", '.', Widen(143182) / Widen(10000)},
                    ParseCase{"BlanksAround", " 7 ", '.', Widen(7.0)},
                    ParseCase{"PlusSign", "+5", '.', Widen(5.0)},
                    ParseCase{"MinusSign", "-2.5", '.', Widen(-2.5)},
                    ParseCase{"Exponent", "1e1", '.', Widen(10.0)},
                    ParseCase{"ExponentWithoutDigits", "1E", '.', Widen(1.0)},
                    ParseCase{"NegativeExponent", "25e-1", '.', Widen(2.5)},
                    ParseCase{"LoneSeparator", ".", '.', Widen(0.0)},
                    ParseCase{"CommaSeparator", "14,3182", ',', Widen(143182) / Widen(10000)},
                    ParseCase{"ZeroWithHugeExponent", "0e999999999999999999999", '.', Widen(0.0)},
                    ParseCase{"UnderflowIsZero", "1e-999999999999999999999", '.', Widen(0.0)}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// FormatFixed writes 14.31818f as 14.3182, and reading that gives the float nearest to the shown
// text, not the one it came from.
TEST(ParseNumberText, OscillatorItemGivesTheFloatItShows) {
    const float fosc = StoreFloat(ParseNumberText("14.3182", '.'));
    EXPECT_EQ(fosc, 14.3182f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fosc), 0x41651759u);
}

TEST(ParseNumberText, RejectsUnreadableTextsNamingThem) {
    // Blanks are skipped at the ends but not between digits, and a tab is no blank. A value too
    // large is refused, while one too small reads as zero.
    const std::pair<const char*, char> cases[] = {
        {"", '.'},     {"1.2.3", '.'},  {"abc", '.'},     {"1 2", '.'},       {"\t1", '.'},
        {"1,5", '.'},  {"14.3182", ','}, {"+", '.'},       {"e5", '.'},        {"1e5000", '.'},
        {"1e99999999999999999999999", '.'}, {"12x", '.'}, {"--1", '.'}};
    for (const auto& [text, separator] : cases) {
        // Caught by hand instead of with EXPECT_THROW, because the message must be read too: it
        // quotes the text as given, the tab included.
        try {
            ParseNumberText(text, separator);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

TEST(ParseNumberText, ReadsTheSeparatorInForce) {
    SetDecimalSeparator(',');
    EXPECT_EQ(ParseNumberText("1,5"), Widen(1.5));
    EXPECT_THROW(ParseNumberText("1.5"), EConvertError);
    SetDecimalSeparator('.');
    EXPECT_EQ(ParseNumberText("1.5"), Widen(1.5));
}

}  // namespace
}  // namespace karvon
