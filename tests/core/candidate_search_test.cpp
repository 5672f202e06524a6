/*
 * Checks the candidate search in two ways: through a complete oscillator choice, for counts, notes
 * and leftovers, and through SearchCandidates alone, for the order and the exact bits of what it
 * appends. The direct tests need the unsorted table, so they use StateAfterSearch, which installs
 * the profile before searching because the limits come from it. The choice tests run once for each
 * form in ChoiceForms.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/messages.h"
#include "core/candidate_search.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "search_fixture.h"

namespace karvon {
namespace {

using testing_support::ChoiceForms;
using testing_support::FormAndCaseName;
using testing_support::FormName;
using testing_support::StateAfterChoice;
using testing_support::TChoiceForm;

// The candidates as the search appends them, before any sorting.
std::unique_ptr<TCalculatorState> StateAfterSearch(TMcuFamily family, float fosc) {
    auto state = std::make_unique<TCalculatorState>();
    InstallProfile(*state, ProfileOf(family));
    state->Fosc = fosc;
    // The flag marks the internal reference, which the tests select with the oscillator value 1.
    SearchCandidates(*state, fosc == 1.0f);
    return state;
}

// The count is taken before equal frequencies are merged: Karvon at 16 MHz has 11078 candidates
// but 3748 bus entries.
struct CountCase {
    const char* name;
    TMcuFamily family;
    const char* item;
    std::int32_t candidates;
    bool peiNote;
    bool rangeNote;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CandidateCountTest : public testing::TestWithParam<std::tuple<TChoiceForm, CountCase>> {};

TEST_P(CandidateCountTest, CountsCandidatesAndShowsTheRightNotes) {
    const auto& [form, c] = GetParam();
    TOscillatorChoice choice;
    auto state = StateAfterChoice(form, c.family, c.item, &choice);
    EXPECT_EQ(state->CandidateCount, c.candidates);

    // The order is part of the check: when both notes appear, the PEI note comes first.
    std::vector<std::string_view> expected;
    if (c.peiNote) expected.push_back(PeiModeMessage);
    if (c.rangeNote) expected.push_back(FrequencyRangesMessage);
    const auto messages = choice.Messages();
    EXPECT_EQ(std::vector<std::string_view>(messages.begin(), messages.end()), expected);
}

// The cases sit on both sides of the range limits: Karvon shows the range note at 3.6864 and 17
// but not at 4 or 16. A note does not stop the search, as 17 still yields 11542 candidates.
INSTANTIATE_TEST_SUITE_P(
    Cases, CandidateCountTest,
    testing::Combine(
        testing::ValuesIn(ChoiceForms),
        testing::Values(CountCase{"Karvon16", mfKarvon, "16.0000", 11078, false, false},
                    CountCase{"Karvon4AtLowerBound", mfKarvon, "4.0000", 3306, false, false},
                    CountCase{"Karvon3_6864", mfKarvon, "3.6864", 2068, false, true},
                    CountCase{"Karvon17", mfKarvon, "17.0000", 11542, false, true},
                    CountCase{"Karvon2", mfKarvon, "2.0000", 1977, false, true},
                    CountCase{"Karvon50", mfKarvon, "50.0000", 32785, false, true},
                    CountCase{"Karvon6_354", mfKarvon, "6.3540", 4200, false, false},
                    CountCase{"KarvonInternalReferenceFindsNothing", mfKarvon, "1.0000", 0, true, true},
                    CountCase{"DornaInternalReference", mfDorna, "1.0000", 544, true, false},
                    CountCase{"Dorna8", mfDorna, "8.0000", 2560, false, false},
                    CountCase{"Dorna4", mfDorna, "4.0000", 1408, false, false},
                    CountCase{"Dorna16", mfDorna, "16.0000", 4864, false, false})),
    FormAndCaseName<CountCase>);

TEST(SearchCandidates, Karvon16AppendsInLoopOrder) {
    auto state = StateAfterSearch(mfKarvon, 16.0f);
    ASSERT_EQ(state->CandidateCount, 11078);
    // SYNR 0, REFDV 0: VCO exactly 32 is accepted; POSTDIV 16 gives exactly the 0.5 MHz minimum.
    for (int p = 16; p >= 0; --p) {
        // POSTDIV counts down, so POSTDIV 16 is in slot 0 and POSTDIV 0 in slot 16.
        const TPllCandidate& c = state->CandidateTable[16 - p];
        EXPECT_EQ(c.Synr, 0);
        EXPECT_EQ(c.Refdv, 0);
        EXPECT_EQ(c.Postdiv, p);
        // POSTDIV 0 needs its own case, as 4 * 0 would divide by zero; it halves the VCO to 16.
        // POSTDIV 15 gives 32 / 60, the 0.53333336 expected in slot 1.
        const float expected = p == 0 ? 16.0f : StoreFloat(Widen(32.0) / Widen(4 * p));
        EXPECT_EQ(c.BusFreq, expected) << "POSTDIV " << p;
    }
    EXPECT_EQ(state->CandidateTable[0].BusFreq, 0.5f);
    EXPECT_EQ(state->CandidateTable[1].BusFreq, 0.53333336f);
    EXPECT_EQ(state->CandidateTable[2].BusFreq, 0.5714286f);
    EXPECT_EQ(state->CandidateTable[16].BusFreq, 16.0f);
    // SYNR 1 doubles the VCO to 64, so even POSTDIV 31 stays above the minimum: 64 / 124 =
    // 0.516129.
    EXPECT_EQ(state->CandidateTable[17], (TPllCandidate{1, 0, 31, 0.516129017f}));
    // The slot behind the last candidate stays zero; the sort takes it in and moves it to the
    // front.
    EXPECT_EQ(state->CandidateTable[11078], ZeroSlot);
}

TEST(SearchCandidates, DornaInternalReferenceUsesSynr15To31WithEveryPostdiv) {
    auto state = StateAfterSearch(mfDorna, 1.0f);
    ASSERT_EQ(state->CandidateCount, 544);
    EXPECT_EQ(state->CandidateTable[0], (TPllCandidate{15, 0, 31, 0.5f}));
    EXPECT_EQ(state->CandidateTable[543], (TPllCandidate{31, 0, 0, 32.0f}));
    for (std::int32_t k = 0; k < 544; ++k) {
        ASSERT_EQ(state->CandidateTable[k].Refdv, 0);
        // 17 SYNR values times 32 POSTDIV values make 544 slots. Slot 543 gives 15 + 543 / 32 = 31
        // and 31 - 543 % 32 = 0.
        ASSERT_EQ(state->CandidateTable[k].Synr, 15 + k / 32);
        ASSERT_EQ(state->CandidateTable[k].Postdiv, 31 - k % 32);
    }
}

// Karvon's POSTDIV 1 divides the VCO by 4, exactly, so that candidate shows the VCO bits.
std::uint32_t VcoBitsOf(const TCalculatorState& state, int synr, int refdv) {
    for (std::int32_t k = 0; k < state.CandidateCount; ++k) {
        const TPllCandidate& c = state.CandidateTable[k];
        if (c.Synr == synr && c.Refdv == refdv && c.Postdiv == 1) return std::bit_cast<std::uint32_t>(c.BusFreq * 4.0f);
    }
    // Zero matches none of the expected bit patterns, so a missing candidate fails the comparison.
    return 0;
}

TEST(SearchCandidates, RoundsTheQuotientAndProductInExtendedPrecision) {
    const float fosc = StoreFloat(ParseNumberText("6.3540", '.'));
    // Fixes the input bits first, so that a difference below comes from the search and not from
    // reading the text.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fosc), 0x40CB53F8u);
    auto state = StateAfterSearch(mfKarvon, fosc);
    EXPECT_EQ(VcoBitsOf(*state, 48, 5), 0x42CF9063u);  // one rounding of the exact product gives ...62
    EXPECT_EQ(VcoBitsOf(*state, 52, 5), 0x42E0820Cu);  // 53-bit intermediates give ...0D
    EXPECT_EQ(state->CandidateCount, 4200);
}

class ChooseOscillatorTest : public testing::TestWithParam<TChoiceForm> {};

TEST_P(ChooseOscillatorTest, UnreadableTextLeavesTheStateAsItWas) {
    auto state = StateAfterChoice(GetParam(), mfKarvon, "16.0000");
    const TPllCandidate entry = state->BusTable[100];
    // The comma is not the current separator, so the text cannot be read. The checks below require
    // that this shows before the tables are cleared or Fosc is changed.
    EXPECT_THROW(ChooseOscillator(*state, "16,0000"), EConvertError);
    EXPECT_EQ(state->Fosc, 16.0f);
    EXPECT_EQ(state->CandidateCount, 11078);
    EXPECT_EQ(state->BusCount, 3748);
    EXPECT_EQ(state->BusTable[100], entry);
}

TEST_P(ChooseOscillatorTest, NothingOfAnEarlierChoiceSurvives) {
    // 50 MHz fills 32785 candidate slots and 4 MHz only 3306, so forgotten slots would show.
    auto state = StateAfterChoice(GetParam(), mfKarvon, "50.0000");
    ChooseOscillator(*state, "4.0000");
    // Starts one slot later than the bus table does: after the sort the zero slot is slot 0 and
    // the candidates reach up to CandidateCount, while bus entries start at 0.
    for (std::int32_t k = state->CandidateCount + 1; k < TableCapacity; ++k)
        ASSERT_EQ(state->CandidateTable[k], ZeroSlot) << "candidate slot " << k;
    for (std::int32_t k = state->BusCount; k < TableCapacity; ++k)
        ASSERT_EQ(state->BusTable[k], ZeroSlot) << "bus slot " << k;
}

INSTANTIATE_TEST_SUITE_P(Forms, ChooseOscillatorTest, testing::ValuesIn(ChoiceForms), FormName);

}  // namespace
}  // namespace karvon
