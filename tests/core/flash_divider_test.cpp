/*
 * Checks the flash divider chosen for an oscillator or a bus frequency in MHz, together with the
 * warning flag and the calculated flash clock. Table tests cover whole frequencies and the values
 * at the range bounds, where float rounding decides the result. A sweep turns integer steps into
 * decimal texts, parses them and passes the stored float to the oscillator lookup, so parsing and
 * rounding are tested along with the divider. The expected clocks agree with frequency / (divider
 * + 1).
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "core/extended.h"
#include "core/flash_divider.h"
#include "core/number_text.h"

namespace karvon {
namespace {

// One table row, used for both oscillator and bus frequencies. The frequency is a float because
// the bound tests depend on the rounding of literals such as 2.1f; a double here would change
// which side they fall on.
struct DividerCase {
    float x;
    int fdiv;
};

// An oscillator text as the list writes it, read back as the oscillator choice does.
float OscillatorFromText(const std::string& text) { return StoreFloat(ParseNumberText(text, '.')); }

// The four-decimal text of step / 10000, e.g. 21001 -> "2.1001".
std::string FourDecimalText(int step) {
    // The remainder loses its leading zeros, so they are put back: 20005 leaves "5", three zeros
    // are added and the text is "2.0005". A non-negative step leaves at most four digits, which
    // keeps the padding count from going below zero.
    std::string decimals = std::to_string(step % 10000);
    return std::to_string(step / 10000) + "." + std::string(4 - decimals.size(), '0') + decimals;
}

TEST(FlashDividerFromOsc, WholeMhzOscillators) {
    // 20 and 21 share divider 19, since 21 / 20 is exactly 1.05, the top of the allowed clock
    // range. 41 and 42 share 39 for the same reason, so the divider lags one further behind from
    // there on.
    const DividerCase cases[] = {
        {2, 1},   {3, 2},   {4, 3},   {5, 4},   {6, 5},   {7, 6},   {8, 7},   {9, 8},   {10, 9},  {11, 10},
        {12, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 15}, {17, 16}, {18, 17}, {19, 18}, {20, 19}, {21, 19},
        {22, 20}, {23, 21}, {24, 22}, {25, 23}, {26, 24}, {27, 25}, {28, 26}, {29, 27}, {30, 28}, {31, 29},
        {32, 30}, {33, 31}, {34, 32}, {35, 33}, {36, 34}, {37, 35}, {38, 36}, {39, 37}, {40, 38}, {41, 39},
        {42, 39}, {43, 40}, {44, 41}, {45, 42}, {46, 43}, {47, 44}, {48, 45}, {49, 46}, {50, 47}};
    for (const DividerCase& c : cases) {
        const TFlashDivider fdiv = FlashDividerFromOsc(c.x);
        EXPECT_EQ(fdiv.Value, c.fdiv) << "oscillator " << c.x;
        EXPECT_FALSE(fdiv.Warning) << "oscillator " << c.x;
    }
}

// The float of each decimal bound lies above, on or below the double bound;
// only that decides on which side of the bound it falls.
TEST(FlashDividerFromOsc, EachBoundsFloatFallsOnItsOwnSide) {
    // 4.2f is slightly below 4.2 and keeps divider 3, while 6.3f is slightly above 6.3 and moves
    // on to 6. 21.0f is exact and stays with 19, so a bound belongs to the lower divider. 50.4f
    // lies just above the last bound and gives 0.
    const DividerCase cases[] = {
        {1.6f, 1},   {2.1f, 1},   {3.2f, 3},   {4.2f, 3},   {5.25f, 4},  {6.3f, 6},   {7.35f, 6},  {8.4f, 7},
        {9.45f, 8},  {10.5f, 9},  {11.55f, 11}, {12.6f, 12}, {13.65f, 12}, {14.7f, 13}, {15.75f, 14}, {16.8f, 15},
        {17.85f, 17}, {18.9f, 17}, {19.95f, 19}, {21.0f, 19}, {22.05f, 20}, {23.1f, 22}, {24.15f, 22}, {25.2f, 24},
        {26.25f, 24}, {27.3f, 25}, {28.35f, 27}, {29.4f, 27}, {30.45f, 29}, {31.5f, 29}, {32.55f, 30}, {33.6f, 31},
        {34.65f, 33}, {35.7f, 34}, {36.75f, 34}, {37.8f, 35}, {38.85f, 36}, {39.9f, 38}, {40.95f, 39}, {42.0f, 39},
        {43.05f, 40}, {44.1f, 41}, {45.15f, 43}, {46.2f, 44}, {47.25f, 44}, {48.3f, 45}, {49.35f, 46}, {50.4f, 0}};
    for (const DividerCase& c : cases) EXPECT_EQ(FlashDividerFromOsc(c.x).Value, c.fdiv) << "oscillator " << c.x;
}

struct OscCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    float fosc;
    int fdiv;
    const char* flashClockText;  // empty: no warning
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of OscCase;
// otherwise failures would show the raw bytes of the struct.
void PrintTo(const OscCase& c, std::ostream* out) { *out << c.name; }

class FlashDividerFromOscTest : public testing::TestWithParam<OscCase> {};

TEST_P(FlashDividerFromOscTest, GivesTheDividerAndWarnsOnlyInsideTheWarningRanges) {
    const OscCase& c = GetParam();
    const TFlashDivider fdiv = FlashDividerFromOsc(c.fosc);
    EXPECT_EQ(fdiv.Value, c.fdiv);
    // An empty expected text means that no warning may be raised; the clock is then not compared.
    EXPECT_EQ(fdiv.Warning, *c.flashClockText != '\0');
    if (fdiv.Warning) {
        EXPECT_EQ(FormatFixed(fdiv.FlashClock, 2, "0.00", '.'), c.flashClockText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlashDividerFromOscTest,
    testing::Values(OscCase{"Exactly2_1BelongsToFdiv1", 2.1f, 1, ""},
                    OscCase{"Osc2_2Warns", 2.2f, 2, "0.73"},
                    OscCase{"Exactly2_4FloatLiesAboveTheWarningRange", 2.4f, 2, ""},
                    OscCase{"Osc2_4576NoWarning", 2.4576f, 2, ""},
                    OscCase{"Exactly3_15FloatLiesInsideTheWarningRange", 3.15f, 2, "1.05"},
                    OscCase{"Exactly3_2BelongsToFdiv3", 3.2f, 3, ""},
                    OscCase{"Exactly4_2", 4.2f, 3, ""},
                    OscCase{"Exactly5_25", 5.25f, 4, ""},
                    OscCase{"Exactly6_3", 6.3f, 6, ""},
                    OscCase{"Osc16", 16.0f, 15, ""},
                    OscCase{"Exactly50_4", 50.4f, 0, ""},
                    OscCase{"BelowTheTable", 1.5f, 0, ""},
                    OscCase{"AboveTheTable", 51.0f, 0, ""}),
    [](const testing::TestParamInfo<OscCase>& info) { return std::string(info.param.name); });

TEST(FlashDividerFromOsc, WarnsForExactlyTheFourDecimalTextsWhoseFlashClockLeavesTheRange) {
    for (int step = 20000; step <= 500000; ++step) {
        // 2.1000 still gets divider 1, and 2.4000 / 3 reaches 0.8, so neither warns. 3.1500 does
        // warn, because its float is slightly above the bound, and 3.2000 moves on to divider 3.
        const bool expected = (step >= 21001 && step <= 23999) || (step >= 31500 && step <= 31999);
        const TFlashDivider fdiv = FlashDividerFromOsc(OscillatorFromText(FourDecimalText(step)));
        ASSERT_EQ(fdiv.Warning, expected) << FourDecimalText(step);
        if (expected) {
            ASSERT_EQ(fdiv.Value, 2) << FourDecimalText(step);
        }
    }
}

TEST(FlashDividerFromOsc, CalculatedFlashClockAtTheEndsOfTheWarningRanges) {
    // With divider 2 the clock is a third of the oscillator: 2.3999 / 3 is 0.79997, which warns
    // although it is shown as 0.80, and 3.1999 / 3 is 1.0666, shown as 1.07.
    const struct {
        const char* osc;
        const char* flashClock;
    } cases[] = {{"2.1001", "0.70"}, {"2.3999", "0.80"}, {"3.1500", "1.05"}, {"3.1999", "1.07"}};
    for (const auto& c : cases) {
        const TFlashDivider fdiv = FlashDividerFromOsc(OscillatorFromText(c.osc));
        ASSERT_TRUE(fdiv.Warning) << c.osc;
        EXPECT_EQ(FormatFixed(fdiv.FlashClock, 2, "0.00", '.'), c.flashClock) << c.osc;
    }
}

TEST(FdivWarningMessage, NamesTheSpecifiedRangeAndTheCalculatedClock) {
    EXPECT_EQ(FdivWarningMessage(FlashDividerFromOsc(2.2f).FlashClock),
              "Warning:\nCannot calculate proper FDIV value to fit into the allowed flash clock range for the "
              "selected Fosc\nSpecified: (0.8 - 1.05)MHz\nCalculated: 0.73MHz");
}

TEST(FlashDividerFromBus, WholeMhzBusFrequencies) {
    for (int bus = 1; bus <= 32; ++bus) {
        const TFlashDivider fdiv = FlashDividerFromBus(static_cast<float>(bus));
        EXPECT_EQ(fdiv.Value, bus - 1) << "bus " << bus;
        EXPECT_FALSE(fdiv.Warning) << "bus " << bus;
    }
}

TEST(FlashDividerFromBus, EachBoundsFloatFallsOnItsOwnSide) {
    // 2.6f rounds below 2.6 and stays at 1, while 8.6f rounds above 8.6 and moves on to 8.
    const DividerCase cases[] = {
        {1.0f, 0},   {1.6f, 1},   {2.6f, 1},   {3.6f, 2},   {4.6f, 3},   {5.6f, 4},   {6.6f, 5},
        {7.6f, 6},   {8.6f, 8},   {9.6f, 9},   {10.6f, 10}, {11.6f, 11}, {12.6f, 12}, {13.6f, 13},
        {14.6f, 14}, {15.6f, 15}, {16.6f, 16}, {17.6f, 17}, {18.6f, 18}, {19.6f, 19}, {20.6f, 20},
        {21.6f, 21}, {22.6f, 22}, {23.6f, 23}, {24.6f, 24}, {25.6f, 25}, {26.6f, 26}, {27.6f, 27},
        {28.6f, 28}, {29.6f, 29}, {30.6f, 30}, {31.6f, 31}, {32.6f, 31}};
    for (const DividerCase& c : cases) {
        const TFlashDivider fdiv = FlashDividerFromBus(c.x);
        EXPECT_EQ(fdiv.Value, c.fdiv) << "bus " << c.x;
        EXPECT_FALSE(fdiv.Warning) << "bus " << c.x;
    }
}

// Zero is also the regular divider for a 1 MHz bus, so Value alone does not tell a frequency
// outside the table from that one.
TEST(FlashDividerFromBus, OutsideTheTableGivesZero) {
    EXPECT_EQ(FlashDividerFromBus(0.5f).Value, 0);
    EXPECT_EQ(FlashDividerFromBus(1.05f).Value, 0);
    EXPECT_EQ(FlashDividerFromBus(33.0f).Value, 0);
}

}  // namespace
}  // namespace karvon
