#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/candidate_search.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "search_fixture.h"

namespace karvon {
namespace {

using testing_support::StateAfterChoice;

// The candidates as the search appends them, before any sorting.
std::unique_ptr<TCalculatorState> StateAfterSearch(TMcuFamily family, float fosc) {
    auto state = std::make_unique<TCalculatorState>();
    InstallProfile(*state, ProfileOf(family));
    state->Fosc = fosc;
    SearchCandidates(*state, fosc == 1.0f);
    return state;
}

struct CountCase {
    const char* name;
    TMcuFamily family;
    const char* item;
    std::int32_t candidates;
    bool peiNote;
    bool rangeNote;
};

class CandidateCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(CandidateCountTest, CountsCandidatesAndShowsTheRightNotes) {
    const CountCase& c = GetParam();
    TOscillatorChoice choice;
    auto state = StateAfterChoice(c.family, c.item, &choice);
    EXPECT_EQ(state->CandidateCount, c.candidates);

    std::vector<std::string_view> expected;
    if (c.peiNote) expected.push_back(PeiModeMessage);
    if (c.rangeNote) expected.push_back(FrequencyRangesMessage);
    const auto messages = choice.Messages();
    EXPECT_EQ(std::vector<std::string_view>(messages.begin(), messages.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CandidateCountTest,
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
                    CountCase{"Dorna16", mfDorna, "16.0000", 4864, false, false}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(SearchCandidates, Karvon16AppendsInLoopOrder) {
    auto state = StateAfterSearch(mfKarvon, 16.0f);
    ASSERT_EQ(state->CandidateCount, 11078);
    // SYNR 0, REFDV 0: VCO exactly 32 is accepted; POSTDIV 16 gives exactly the 0.5 MHz minimum.
    for (int p = 16; p >= 0; --p) {
        const TPllCandidate& c = state->CandidateTable[16 - p];
        EXPECT_EQ(c.Synr, 0);
        EXPECT_EQ(c.Refdv, 0);
        EXPECT_EQ(c.Postdiv, p);
        const float expected = p == 0 ? 16.0f : StoreFloat(32.0L / Widen(4 * p));
        EXPECT_EQ(c.BusFreq, expected) << "POSTDIV " << p;
    }
    EXPECT_EQ(state->CandidateTable[0].BusFreq, 0.5f);
    EXPECT_EQ(state->CandidateTable[1].BusFreq, 0.53333336f);
    EXPECT_EQ(state->CandidateTable[2].BusFreq, 0.5714286f);
    EXPECT_EQ(state->CandidateTable[16].BusFreq, 16.0f);
    EXPECT_EQ(state->CandidateTable[17], (TPllCandidate{1, 0, 31, 0.516129017f}));
    EXPECT_EQ(state->CandidateTable[11078], ZeroSlot);
}

TEST(SearchCandidates, DornaInternalReferenceUsesSynr15To31WithEveryPostdiv) {
    auto state = StateAfterSearch(mfDorna, 1.0f);
    ASSERT_EQ(state->CandidateCount, 544);
    EXPECT_EQ(state->CandidateTable[0], (TPllCandidate{15, 0, 31, 0.5f}));
    EXPECT_EQ(state->CandidateTable[543], (TPllCandidate{31, 0, 0, 32.0f}));
    for (std::int32_t k = 0; k < 544; ++k) {
        ASSERT_EQ(state->CandidateTable[k].Refdv, 0);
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
    return 0;
}

TEST(SearchCandidates, RoundsTheQuotientAndProductInExtendedPrecision) {
    const float fosc = StoreFloat(ParseNumberText("6.3540", '.'));
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fosc), 0x40CB53F8u);
    auto state = StateAfterSearch(mfKarvon, fosc);
    EXPECT_EQ(VcoBitsOf(*state, 48, 5), 0x42CF9063u);  // one rounding of the exact product gives ...62
    EXPECT_EQ(VcoBitsOf(*state, 52, 5), 0x42E0820Cu);  // 53-bit intermediates give ...0D
    EXPECT_EQ(state->CandidateCount, 4200);
}

TEST(ChooseOscillator, UnreadableTextLeavesTheStateAsItWas) {
    auto state = StateAfterChoice(mfKarvon, "16.0000");
    const TPllCandidate entry = state->BusTable[100];
    EXPECT_THROW(ChooseOscillator(*state, "16,0000"), EConvertError);
    EXPECT_EQ(state->Fosc, 16.0f);
    EXPECT_EQ(state->CandidateCount, 11078);
    EXPECT_EQ(state->BusCount, 3748);
    EXPECT_EQ(state->BusTable[100], entry);
}

TEST(ChooseOscillator, NothingOfAnEarlierChoiceSurvives) {
    auto state = StateAfterChoice(mfKarvon, "50.0000");
    ChooseOscillator(*state, "4.0000");
    for (std::int32_t k = state->CandidateCount + 1; k < TableCapacity; ++k)
        ASSERT_EQ(state->CandidateTable[k], ZeroSlot) << "candidate slot " << k;
    for (std::int32_t k = state->BusCount; k < TableCapacity; ++k)
        ASSERT_EQ(state->BusTable[k], ZeroSlot) << "bus slot " << k;
}

}  // namespace
}  // namespace karvon
