/*
 * Checks what ComputeRegisterSettings gives for a picked bus frequency: register bytes, clocks,
 * lock time, flash divider and its warning. Each test builds a fresh state by installing a family
 * and choosing an oscillator, then computes settings for entries of the resulting bus table. The
 * call also writes to the state, so some tests look at the state as well as the returned struct.
 * The tests run with both the fast and the plain way of filling the tables and expect the same
 * results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "core/bus_list_text.h"
#include "core/number_text.h"
#include "core/register_settings.h"
#include "search_fixture.h"

namespace karvon {
namespace {

using testing_support::ChoiceForms;
using testing_support::FormAndCaseName;
using testing_support::FormName;
using testing_support::StateAfterChoice;
using testing_support::TChoiceForm;

// No FDIV is ever this large, so a value left untouched shows.
constexpr std::uint8_t UntouchedFdiv = 0xA5;

// Looks an entry up by its list text, within the first BusCount entries; the first match wins. A
// miss is noted with ADD_FAILURE, as ASSERT macros need a void function, and the caller goes on
// with entry 0.
std::int32_t IndexOfBusItem(const TCalculatorState& state, const std::string& busItem) {
    for (std::int32_t k = 0; k < state.BusCount; ++k)
        if (BusListText(state.BusTable[k].BusFreq) == busItem) return k;
    ADD_FAILURE() << "no bus item " << busItem;
    return 0;
}

std::string FdivWarningMessageFor(const std::string& flashClock) {
    return "Warning:\nCannot calculate proper FDIV value to fit into the allowed flash clock range for the selected "
           "Fosc\nSpecified: (0.8 - 1.05)MHz\nCalculated: " +
           flashClock + "MHz";
}

struct SettingsCase {
    const char* name;
    TMcuFamily family;
    const char* osc;
    const char* busItem;
    TPllCandidate entry;  // BusFreq is checked through busItem
    // SYNR with the VCO range in its top two bits: 4 at 80.00 MHz gives 0x04 | 0x40 = 0x44. An
    // upper limit belongs to the lower range: 48.00 adds nothing, 52.00 adds 0x40 and 100.00 adds
    // 0xC0.
    const char* syn;
    // REFDV with the reference range in its top two bits: 2.00 MHz adds nothing, 6.00 adds 0x40,
    // 12.00 adds 0x80 and 13.00 adds 0xC0.
    const char* ref;
    // In the mfKarvon rows 0 halves the VCO and other values divide it by 4 x POSTDIV, so 16 turns
    // 32.00 into 0.5. In the mfDorna rows the divisor is 2 x (POSTDIV + 1), so 31 does the same.
    const char* post;
    const char* fvco;
    const char* fref;
    const char* lockTime;
    // The divided clock is the oscillator in the mfKarvon rows, 16 / (15 + 1) = 1 MHz, and the bus
    // in the mfDorna rows, 32 / (31 + 1) = 1 MHz.
    const char* fdiv;
    // 256 / Fref + 150, so 182 at 8 MHz. It is compared without a tolerance, hence the hexadecimal
    // literals for values that short decimals cannot give exactly.
    double lockTimeValue;
    const char* flashClock;  // the value inside the FDIV warning; empty: no warning
};

// Googletest finds this by the type of its argument; without it a failing case would be printed as
// raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

class RegisterSettingsTest : public testing::TestWithParam<std::tuple<TChoiceForm, SettingsCase>> {};

TEST_P(RegisterSettingsTest, ShowsTheSevenTextsOfTheEntry) {
    const auto& [form, c] = GetParam();
    auto state = StateAfterChoice(form, c.family, c.osc);
    // Set after the choice and before the computation, so that a change can only come from the
    // calls below.
    state->FdivValue = UntouchedFdiv;
    const std::int32_t index = IndexOfBusItem(*state, c.busItem);
    const TPllCandidate entry = state->BusTable[index];
    // Different dividers can give the same bus: from 16 MHz, SYNR 4 with REFDV 1 and SYNR 9 with
    // REFDV 3 both make a VCO of 80 MHz. With another entry the expected texts would not apply, so
    // the test stops here.
    ASSERT_EQ(entry.Synr, c.entry.Synr);
    ASSERT_EQ(entry.Refdv, c.entry.Refdv);
    ASSERT_EQ(entry.Postdiv, c.entry.Postdiv);

    const TRegisterSettings s = ComputeRegisterSettings(*state, index);

    EXPECT_EQ(s.SynText, c.syn);
    EXPECT_EQ(s.RefText, c.ref);
    EXPECT_EQ(s.PostText, c.post);
    EXPECT_EQ(s.FvcoText, c.fvco);
    EXPECT_EQ(s.FrefText, c.fref);
    EXPECT_EQ(s.LockTimeText, c.lockTime);
    EXPECT_EQ(s.FdivText, c.fdiv);
    EXPECT_EQ(s.LockTime, c.lockTimeValue);
    EXPECT_EQ(state->Fvco, s.Fvco);
    EXPECT_EQ(state->Fref, s.Fref);
    EXPECT_EQ(state->BusTable[index], entry) << "the range bits go into copies, not into the table";

    // The std::string makes this compare characters; two plain pointers would be compared by
    // address.
    const bool belowOneMhz = std::string(c.fdiv) == "N/A";
    EXPECT_EQ(s.HasFdiv, !belowOneMhz);
    if (belowOneMhz) {
        EXPECT_EQ(state->FdivValue, UntouchedFdiv);
    } else {
        EXPECT_EQ(HexByteText(state->FdivValue), c.fdiv);
    }

    EXPECT_EQ(s.FlashClockText, c.flashClock);
    if (*c.flashClock == '\0') {
        EXPECT_EQ(s.FdivWarning, "");
    } else {
        EXPECT_EQ(s.FdivWarning, FdivWarningMessageFor(c.flashClock));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterSettingsTest,
    testing::Combine(testing::ValuesIn(ChoiceForms), testing::Values(
        SettingsCase{"Karvon16Bus40", mfKarvon, "16.0000", "40.00000", {4, 1, 0, 0}, "0x44", "0x81", "0x00", "80.00",
                     "8.00", "182.00", "0x0F", 182.0, ""},
        SettingsCase{"Karvon16BusHalf", mfKarvon, "16.0000", "0.50000", {0, 0, 16, 0}, "0x00", "0xC0", "0x10", "32.00",
                     "16.00", "166.00", "N/A", 166.0, ""},
        SettingsCase{"Karvon3VcoExactly48", mfKarvon, "3.0000", "24.00000", {7, 0, 0, 0}, "0x07", "0x40", "0x00",
                     "48.00", "3.00", "235.33", "0x02", 0x1.d6aaaaaaaaaabp+7, ""},
        SettingsCase{"Karvon12RefExactly12", mfKarvon, "12.0000", "24.00000", {1, 0, 0, 0}, "0x01", "0x80", "0x00",
                     "48.00", "12.00", "171.33", "0x0B", 0x1.56aaaaaaaaaabp+7, ""},
        SettingsCase{"Karvon13BusExactly1", mfKarvon, "13.0000", "1.00000", {1, 0, 13, 0}, "0x41", "0xC0", "0x0D",
                     "52.00", "13.00", "169.69", "0x0C", 0x1.5362762762762p+7, ""},
        SettingsCase{"Karvon4RefExactly2", mfKarvon, "4.0000", "0.51724", {14, 1, 29, 0}, "0x4E", "0x01", "0x1D",
                     "60.00", "2.00", "278.00", "N/A", 278.0, ""},
        SettingsCase{"Karvon12RefExactly6", mfKarvon, "12.0000", "0.51724", {4, 1, 29, 0}, "0x44", "0x41", "0x1D",
                     "60.00", "6.00", "192.67", "N/A", 0x1.8155555555555p+7, ""},
        SettingsCase{"Karvon4VcoExactly120", mfKarvon, "4.0000", "0.96774", {14, 0, 31, 0}, "0xCE", "0x40", "0x1F",
                     "120.00", "4.00", "214.00", "N/A", 214.0, ""},
        SettingsCase{"Karvon4RefExactly1LongestLock", mfKarvon, "4.0000", "0.51667", {30, 3, 30, 0}, "0x5E", "0x03",
                     "0x1E", "62.00", "1.00", "406.00", "N/A", 406.0, ""},
        SettingsCase{"Karvon50Bus50", mfKarvon, "50.0000", "50.00000", {1, 1, 0, 0}, "0xC1", "0xC1", "0x00", "100.00",
                     "25.00", "160.24", "0x2F", 0x1.407ae147ae148p+7, ""},
        SettingsCase{"Karvon21Bus21", mfKarvon, "21.0000", "21.00000", {0, 0, 0, 0}, "0x00", "0xC0", "0x00", "42.00",
                     "21.00", "162.19", "0x13", 0x1.4461861861862p+7, ""},
        // The reference limit is inclusive: a reference clock of exactly 40 MHz passes.
        SettingsCase{"Karvon40RefExactly40", mfKarvon, "40.0000", "40.00000", {0, 0, 0, 0}, "0x40", "0xC0", "0x00",
                     "80.00", "40.00", "156.40", "0x26", 156.4, ""},
        // The lock time comes from the reference clock stored as a float; from the
        // unrounded quotient it would read 196.87.
        SettingsCase{"Karvon49_152LockTimeFromTheStoredReference", mfKarvon, "49.1520", "0.50568", {4, 8, 27, 0},
                     "0x44", "0x48", "0x1B", "54.61", "5.46", "196.88", "N/A", 0x1.89c00010d88p+7, ""},
        SettingsCase{"Karvon2_2WarnsAt1Mhz", mfKarvon, "2.2000", "1.00000", {9, 0, 11, 0}, "0x09", "0x40", "0x0B",
                     "44.00", "2.20", "266.36", "0x02", 0x1.0a5d171b810eep+8, "0.73"},
        SettingsCase{"Karvon2_2BusHalfHasNoWarning", mfKarvon, "2.2000", "0.50000", {9, 0, 22, 0}, "0x09", "0x40",
                     "0x16", "44.00", "2.20", "266.36", "N/A", 0x1.0a5d171b810eep+8, ""},
        SettingsCase{"DornaInternalReference", mfDorna, "1.0000", "1.00000", {15, 0, 15, 0}, "0x0F", "0x00", "0x0F",
                     "32.00", "1.00", "406.00", "0x00", 406.0, ""},
        SettingsCase{"Dorna8Bus32", mfDorna, "8.0000", "32.00000", {3, 0, 0, 0}, "0x43", "0x80", "0x00", "64.00",
                     "8.00", "182.00", "0x1F", 182.0, ""},
        SettingsCase{"Dorna8BusHalf", mfDorna, "8.0000", "0.50000", {1, 0, 31, 0}, "0x01", "0x80", "0x1F", "32.00",
                     "8.00", "182.00", "N/A", 182.0, ""})),
    FormAndCaseName<SettingsCase>);

class RegisterSettingsOfAChoice : public testing::TestWithParam<TChoiceForm> {};

TEST_P(RegisterSettingsOfAChoice, FdivValueKeepsTheLastDividerBelowOneMhz) {
    auto state = StateAfterChoice(GetParam(), mfKarvon, "16.0000");
    ComputeRegisterSettings(*state, IndexOfBusItem(*state, "40.00000"));
    // Without a 15 stored by the first pick, the check after the second would prove nothing, hence
    // ASSERT.
    ASSERT_EQ(state->FdivValue, 15);
    ComputeRegisterSettings(*state, IndexOfBusItem(*state, "0.50000"));
    EXPECT_EQ(state->FdivValue, 15);
}

TEST_P(RegisterSettingsOfAChoice, WarningComesBackOnEveryPickOfOneMhzOrMore) {
    auto state = StateAfterChoice(GetParam(), mfKarvon, "2.2000");
    EXPECT_FALSE(ComputeRegisterSettings(*state, IndexOfBusItem(*state, "1.00000")).FdivWarning.empty());
    const TRegisterSettings below = ComputeRegisterSettings(*state, IndexOfBusItem(*state, "0.50000"));
    EXPECT_TRUE(below.FdivWarning.empty());
    EXPECT_EQ(below.FlashClockText, "");
    // At 2.2 MHz a division by 2 gives 1.10 and by 3 gives 0.73, both outside 0.8 to 1.05, so the
    // warning does not depend on which bus of 1 MHz or more is picked.
    const TRegisterSettings again = ComputeRegisterSettings(*state, state->BusCount - 1);
    EXPECT_EQ(again.FlashClockText, "0.73");
    EXPECT_EQ(again.FdivText, "0x02");
}

// Where dividing last rounds differently, only the search's order gives the VCO
// that passed its limits; with POSTDIV 0 the bus is exactly half of it.
TEST_P(RegisterSettingsOfAChoice, VcoIsTheValueTheSearchAccepted) {
    for (const char* osc : {"3.0064", "3.1137", "3.1174", "3.1322"}) {
        auto state = StateAfterChoice(GetParam(), mfKarvon, osc);
        // Counts the entries compared, so that a list without any POSTDIV 0 fails instead of
        // passing unchecked.
        int checked = 0;
        for (std::int32_t k = 0; k < state->BusCount; ++k) {
            if (state->BusTable[k].Postdiv != 0) continue;
            const TRegisterSettings s = ComputeRegisterSettings(*state, k);
            // Doubling a float is exact, so equality needs no tolerance.
            EXPECT_EQ(s.Fvco, 2.0f * state->BusTable[k].BusFreq) << osc << " entry " << k;
            ++checked;
        }
        EXPECT_GT(checked, 0) << osc;
    }
}

TEST_P(RegisterSettingsOfAChoice, RejectsAnIndexOutsideTheBusList) {
    auto state = StateAfterChoice(GetParam(), mfKarvon, "16.0000");
    EXPECT_THROW(ComputeRegisterSettings(*state, -1), std::out_of_range);
    // BusCount is the first index refused and BusCount - 1 the last one accepted, so both sides of
    // the limit are tried.
    EXPECT_THROW(ComputeRegisterSettings(*state, state->BusCount), std::out_of_range);
    EXPECT_NO_THROW(ComputeRegisterSettings(*state, state->BusCount - 1));
}

INSTANTIATE_TEST_SUITE_P(Forms, RegisterSettingsOfAChoice, testing::ValuesIn(ChoiceForms), FormName);

}  // namespace
}  // namespace karvon
