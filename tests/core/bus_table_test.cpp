/*
 * Follows the candidates from the search through the sort to the bus table, pinning exact dividers
 * for known oscillators. The order of steps matters: SearchCandidates appends, SortCandidates
 * orders by bus frequency, and BuildBusTable reorders each run of equal frequencies by SYNR and
 * keeps one entry per run. The first tests drive these steps one by one on a shared
 * TCalculatorState; the parameterized ones start from a complete oscillator choice and also
 * compare the texts of BusListTexts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/bus_list_text.h"
#include "core/bus_table.h"
#include "core/candidate_sort.h"
#include "core/candidate_search.h"
#include "search_fixture.h"

namespace karvon {
namespace {

using testing_support::ChoiceForms;
using testing_support::FormAndCaseName;
using testing_support::FormName;
using testing_support::StateAfterChoice;
using testing_support::TChoiceForm;

// A candidate without its frequency, so that settings giving the same bus clock can be told apart.
// The fields are int so that a failure prints them as numbers.
struct Dividers {
    int synr, refdv, postdiv;
    bool operator==(const Dividers&) const = default;
};

Dividers DividersOf(const TPllCandidate& c) { return {c.Synr, c.Refdv, c.Postdiv}; }

void PrintTo(const Dividers& d, std::ostream* os) { *os << "(" << d.synr << ", " << d.refdv << ", " << d.postdiv << ")"; }

// Karvon 16.0000, searched and sorted but not yet tie-broken.
std::unique_ptr<TCalculatorState> SortedKarvon16() {
    auto state = std::make_unique<TCalculatorState>();
    state->Fosc = 16.0f;
    SearchCandidates(*state, false);
    // The last index is inclusive, so the sort covers CandidateCount + 1 slots. The extra one is
    // the zero slot behind the candidates; its frequency 0 brings it to slot 0, and the candidates
    // then fill slots 1 to CandidateCount.
    SortCandidates(state->CandidateTable.get(), 0, state->CandidateCount);
    return state;
}

// The sort is not stable, and this pins where it leaves equal frequencies. The setting {0, 0, 16}
// is appended first, yet ends 47th among the 48 slots of 0.5 MHz.
TEST(SortCandidates, LeavesEqualSlotsInTheOrderItsExchangesGive) {
    auto state = SortedKarvon16();
    const TPllCandidate* t = state->CandidateTable.get();
    EXPECT_EQ(t[0], ZeroSlot);
    EXPECT_EQ(DividersOf(t[1]), (Dividers{27, 15, 28}));
    EXPECT_EQ(DividersOf(t[2]), (Dividers{3, 3, 16}));
    EXPECT_EQ(DividersOf(t[3]), (Dividers{9, 9, 16}));

    int runLength = 0;
    int positionOfFirstSetting = 0;
    // Exact comparison is intended: a run consists of identical floats. It starts at slot 1, so
    // runLength is also the slot number.
    for (std::int32_t k = 1; t[k].BusFreq == 0.5f; ++k) {
        ++runLength;
        if (DividersOf(t[k]) == Dividers{0, 0, 16}) positionOfFirstSetting = runLength;
    }
    EXPECT_EQ(runLength, 48);
    EXPECT_EQ(positionOfFirstSetting, 47);

    const std::int32_t last = state->CandidateCount;
    // Both settings give a VCO of 100 and a bus of 50: 2 * 16 * 50 / 16 and 2 * 16 * 25 / 8. The
    // tie-break later swaps their order.
    EXPECT_EQ(DividersOf(t[last - 1]), (Dividers{49, 15, 0}));
    EXPECT_EQ(DividersOf(t[last]), (Dividers{24, 7, 0}));
    for (std::int32_t k = 0; k < last; ++k) ASSERT_LE(t[k].BusFreq, t[k + 1].BusFreq) << "slot " << k;
}

TEST(BuildBusTable, MovesTheSmallestSynrToTheFrontOfEachRun) {
    auto state = SortedKarvon16();
    BuildBusTable(*state);
    const TPllCandidate* t = state->CandidateTable.get();
    // Each of these gives 0.5 MHz, for example {2, 1, 24}: VCO 2 * 16 * 3 / 2 = 48, divided by 4 *
    // 24. The two settings with SYNR 2 show that REFDV does not order a tie.
    const Dividers expected[] = {{0, 0, 16}, {1, 1, 16}, {2, 1, 24}, {2, 2, 16}, {3, 3, 16}};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(DividersOf(t[k + 1]), expected[k]) << "slot " << k + 1;
    EXPECT_EQ(DividersOf(t[state->CandidateCount]), (Dividers{49, 15, 0}));
}

// Expected entries of one choice: firstItems counts from the start of the list, lastItems is
// aligned to its end, and roundItems is looked up by text. Empty lists leave just the count and
// the ascending order to be checked.
struct EntryCase {
    const char* name;
    TMcuFamily family;
    const char* osc;
    std::int32_t busCount;
    std::vector<std::pair<std::string, Dividers>> firstItems;
    std::vector<std::pair<std::string, Dividers>> lastItems;
    std::map<std::string, Dividers> roundItems;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class BusEntriesTest : public testing::TestWithParam<std::tuple<TChoiceForm, EntryCase>> {};

TEST_P(BusEntriesTest, KeepsOneEntryPerBusFrequency) {
    const auto& [form, c] = GetParam();
    auto state = StateAfterChoice(form, c.family, c.osc);
    const std::vector<std::string> texts = BusListTexts(*state);
    // Both counts have to hold before the loops below index the texts and the table with the same
    // position.
    ASSERT_EQ(state->BusCount, c.busCount);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.busCount));

    for (std::size_t k = 0; k < c.firstItems.size(); ++k) {
        EXPECT_EQ(texts[k], c.firstItems[k].first);
        EXPECT_EQ(DividersOf(state->BusTable[static_cast<std::int32_t>(k)]), c.firstItems[k].second) << texts[k];
    }
    for (std::size_t k = 0; k < c.lastItems.size(); ++k) {
        // With 3748 texts and three last items, the indexes are 3745, 3746 and 3747.
        const std::size_t index = texts.size() - c.lastItems.size() + k;
        EXPECT_EQ(texts[index], c.lastItems[k].first);
        EXPECT_EQ(DividersOf(state->BusTable[static_cast<std::int32_t>(index)]), c.lastItems[k].second) << texts[index];
    }
    for (const auto& [text, dividers] : c.roundItems) {
        std::size_t index = 0;
        while (index < texts.size() && texts[index] != text) ++index;
        ASSERT_LT(index, texts.size()) << text;
        EXPECT_EQ(DividersOf(state->BusTable[static_cast<std::int32_t>(index)]), dividers) << text;
    }
    // Strictly ascending, so no frequency may appear twice, even where two texts look alike.
    for (std::int32_t k = 1; k < state->BusCount; ++k)
        ASSERT_LT(state->BusTable[k - 1].BusFreq, state->BusTable[k].BusFreq) << "entry " << k;
}

// The families divide the VCO differently. Karvon uses 2 for POSTDIV 0 and 4 * POSTDIV otherwise,
// so {0, 0, 16} at 16 MHz gives 32 / 64 = 0.5. Dorna uses 2 * (POSTDIV + 1), so {15, 0, 30} at 1
// MHz gives 32 / 62 = 0.51613.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusEntriesTest,
    testing::Combine(testing::ValuesIn(ChoiceForms), testing::Values(
        EntryCase{"Karvon16",
                  mfKarvon,
                  "16.0000",
                  3748,
                  {{"0.50000", {0, 0, 16}}, {"0.50142", {21, 12, 27}}, {"0.50157", {19, 10, 29}}},
                  {{"49.60000", {30, 9, 0}}, {"49.77778", {27, 8, 0}}, {"50.00000", {24, 7, 0}}},
                  {{"8.00000", {0, 0, 1}},
                   {"16.00000", {0, 0, 0}},
                   {"20.00000", {4, 1, 1}},
                   {"24.00000", {2, 0, 1}},
                   {"25.00000", {24, 7, 1}},
                   {"32.00000", {1, 0, 0}},
                   {"40.00000", {4, 1, 0}}}},
        EntryCase{"Karvon4",
                  mfKarvon,
                  "4.0000",
                  1257,
                  {{"0.50000", {3, 0, 16}}},
                  {{"50.00000", {24, 1, 0}}},
                  {{"8.00000", {3, 0, 1}},
                   {"16.00000", {3, 0, 0}},
                   {"24.00000", {5, 0, 0}},
                   {"25.00000", {24, 1, 1}},
                   {"40.00000", {9, 0, 0}}}},
        EntryCase{"DornaInternalReference",
                  mfDorna,
                  "1.0000",
                  449,
                  {{"0.50000", {15, 0, 31}}, {"0.51613", {15, 0, 30}}},
                  {{"32.00000", {31, 0, 0}}},
                  {{"8.00000", {15, 0, 1}}, {"16.00000", {15, 0, 0}}, {"25.00000", {24, 0, 0}}}},
        EntryCase{"Dorna8",
                  mfDorna,
                  "8.0000",
                  1088,
                  {{"0.50000", {1, 0, 31}}},
                  {{"32.00000", {3, 0, 0}}},
                  {{"8.00000", {1, 0, 1}}, {"16.00000", {1, 0, 0}}, {"24.00000", {2, 0, 0}}, {"25.00000", {24, 7, 0}}}},
        EntryCase{"Karvon6_354NearTies", mfKarvon, "6.3540", 1632, {}, {}, {}},
        EntryCase{"KarvonInternalReferenceIsEmpty", mfKarvon, "1.0000", 0, {}, {}, {}})),
    FormAndCaseName<EntryCase>);

// Counts distinct texts that occur exactly the given number of times, not the entries behind them:
// a result of 36 for two means 72 entries, and a text occurring three times is not among them.
int RepeatedTexts(const std::vector<std::string>& texts, int times) {
    std::map<std::string, int> counts;
    for (const auto& text : texts) ++counts[text];
    int repeated = 0;
    for (const auto& [text, count] : counts) repeated += count == times;
    return repeated;
}

class BusListTextsOfAChoice : public testing::TestWithParam<TChoiceForm> {};

TEST_P(BusListTextsOfAChoice, FloatsOneBitApartAreSeparateItemsWithTheSameText) {
    auto karvon4 = StateAfterChoice(GetParam(), mfKarvon, "4.0000");
    const auto texts4 = BusListTexts(*karvon4);
    EXPECT_EQ(texts4[26], "0.53333");
    EXPECT_EQ(texts4[27], "0.53333");
    // Both stand for 32 / 60. {3, 0, 15} has an exact VCO of 32 and rounds just once, while {19,
    // 2, 25} passes through 4 / 3, which no float holds exactly, and lands one bit lower.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(karvon4->BusTable[26].BusFreq), 0x3F088888u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(karvon4->BusTable[27].BusFreq), 0x3F088889u);
    EXPECT_EQ(DividersOf(karvon4->BusTable[26]), (Dividers{19, 2, 25}));
    EXPECT_EQ(DividersOf(karvon4->BusTable[27]), (Dividers{3, 0, 15}));
    EXPECT_EQ(RepeatedTexts(texts4, 2), 36);

    auto karvon16 = StateAfterChoice(GetParam(), mfKarvon, "16.0000");
    const auto texts16 = BusListTexts(*karvon16);
    EXPECT_EQ(RepeatedTexts(texts16, 2), 341);
    EXPECT_EQ(RepeatedTexts(texts16, 3), 1);
    // Three ways to 8 / 9 that round to three neighbouring floats, such as 32 / 36 for {0, 0, 9}.
    // They are the one text that occurs three times.
    const std::pair<std::uint32_t, Dividers> eightNinths[] = {
        {0x3F638E38u, {6, 2, 21}}, {0x3F638E39u, {0, 0, 9}}, {0x3F638E3Au, {9, 8, 10}}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(texts16[static_cast<std::size_t>(1021 + k)], "0.88889");
        EXPECT_EQ(std::bit_cast<std::uint32_t>(karvon16->BusTable[1021 + k].BusFreq), eightNinths[k].first);
        EXPECT_EQ(DividersOf(karvon16->BusTable[1021 + k]), eightNinths[k].second);
    }

    auto dorna1 = StateAfterChoice(GetParam(), mfDorna, "1.0000");
    EXPECT_EQ(RepeatedTexts(BusListTexts(*dorna1), 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, BusListTextsOfAChoice, testing::ValuesIn(ChoiceForms), FormName);

}  // namespace
}  // namespace karvon
