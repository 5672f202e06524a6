// The fast oscillator choice against the plain reference build: same tables,
// same texts, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "reference/oscillator_lists.h"
#include "reference/plain_choice.h"
#include "reference/plain_fixed_text.h"
#include "core/bus_list_text.h"
#include "core/bus_table.h"
#include "core/candidate_sort.h"
#include "core/calculator_state.h"
#include "core/candidate_search.h"
#include "core/extended.h"
#include "core/decimal_separator.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "core/register_settings.h"

namespace karvon {
namespace {

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Field by field, with the frequency as bits: -0.0 and 0.0 differ here.
bool SameSlot(const TPllCandidate& a, const TPllCandidate& b) {
    return a.Synr == b.Synr && a.Refdv == b.Refdv && a.Postdiv == b.Postdiv && Bits(a.BusFreq) == Bits(b.BusFreq);
}

// The first slot at which two tables differ, or -1.
std::int32_t FirstDifference(const TPllCandidate* a, const TPllCandidate* b, std::int32_t count) {
    for (std::int32_t k = 0; k < count; ++k)
        if (!SameSlot(a[k], b[k])) return k;
    return -1;
}

// Every field, numbers as bits.
void ExpectSameSettings(const TRegisterSettings& kept, const TRegisterSettings& fresh) {
    EXPECT_EQ(kept.Synr, fresh.Synr);
    EXPECT_EQ(kept.Refdv, fresh.Refdv);
    EXPECT_EQ(kept.Postdiv, fresh.Postdiv);
    EXPECT_EQ(kept.Fdiv, fresh.Fdiv);
    EXPECT_EQ(Bits(kept.Fvco), Bits(fresh.Fvco));
    EXPECT_EQ(Bits(kept.Fref), Bits(fresh.Fref));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kept.LockTime), std::bit_cast<std::uint64_t>(fresh.LockTime));
    EXPECT_EQ(kept.SynText, fresh.SynText);
    EXPECT_EQ(kept.RefText, fresh.RefText);
    EXPECT_EQ(kept.PostText, fresh.PostText);
    EXPECT_EQ(kept.FvcoText, fresh.FvcoText);
    EXPECT_EQ(kept.FrefText, fresh.FrefText);
    EXPECT_EQ(kept.LockTimeText, fresh.LockTimeText);
    EXPECT_EQ(kept.FdivText, fresh.FdivText);
    EXPECT_EQ(kept.HasFdiv, fresh.HasFdiv);
    EXPECT_EQ(kept.FdivWarning, fresh.FdivWarning);
    EXPECT_EQ(kept.FlashClockText, fresh.FlashClockText);
}

bool SameSettings(const TRegisterSettings& a, const TRegisterSettings& b) {
    const auto fields = [](const TRegisterSettings& s) {
        return std::tie(s.Synr, s.Refdv, s.Postdiv, s.Fdiv, s.SynText, s.RefText, s.PostText, s.FvcoText,
                        s.FrefText, s.LockTimeText, s.FdivText, s.HasFdiv, s.FdivWarning, s.FlashClockText);
    };
    return fields(a) == fields(b) && Bits(a.Fvco) == Bits(b.Fvco) && Bits(a.Fref) == Bits(b.Fref) &&
           std::bit_cast<std::uint64_t>(a.LockTime) == std::bit_cast<std::uint64_t>(b.LockTime);
}

// The settings through the state's memo against those worked out from scratch,
// for every entry; shows the first entry that differs.
void ExpectSettingsOfEveryEntryFromScratch(TCalculatorState& state) {
    for (std::int32_t k = 0; k < state.BusCount; ++k) {
        const TRegisterSettings kept = ComputeRegisterSettings(state, k);
        const TRegisterSettings fresh = RegisterSettingsOf(state.ActiveProfile.Family, state.Fosc, state.BusTable[k]);
        if (SameSettings(kept, fresh)) continue;
        SCOPED_TRACE("entry " + std::to_string(k));
        ExpectSameSettings(kept, fresh);
        return;
    }
}

const std::vector<reference::TOscillatorList>& Lists() {
    static const std::vector<reference::TOscillatorList> lists = reference::AllOscillatorLists();
    return lists;
}

TEST(OscillatorLists, HoldTheFourListsOfTheWindow) {
    ASSERT_EQ(Lists().size(), 4u);
    EXPECT_EQ(Lists()[0].Items.size(), 49u);
    EXPECT_EQ(Lists()[1].Items.size(), 362u);
    EXPECT_EQ(Lists()[2].Items.size(), 14u);
    EXPECT_EQ(Lists()[3].Items.size(), 103u);
    EXPECT_EQ(Lists()[0].Items.back(), "50.0000");
    EXPECT_EQ(Lists()[2].Items.front(), "1.0000");
}

// A stretch of one list; the reference build takes long enough per item to split the lists.
struct TListChunk {
    std::size_t List;
    std::size_t First;
    std::size_t Count;
};

constexpr std::size_t ChunkItems = 64;

std::vector<TListChunk> AllChunks() {
    const std::size_t sizes[] = {49, 362, 14, 103};
    std::vector<TListChunk> chunks;
    for (std::size_t list = 0; list < 4; ++list)
        for (std::size_t first = 0; first < sizes[list]; first += ChunkItems)
            chunks.push_back({list, first, std::min(ChunkItems, sizes[list] - first)});
    return chunks;
}

std::string ChunkName(const testing::TestParamInfo<TListChunk>& info) {
    const char* names[] = {"KarvonWholeMhz", "KarvonCatalogue", "DornaWholeMhz", "DornaCatalogue"};
    return std::string(names[info.param.List]) + "_from_" + std::to_string(info.param.First);
}

class FastPathAgainstReference : public testing::TestWithParam<TListChunk> {};

// One calculator goes through the items one after another, as in the window,
// so every choice also shows that nothing of the one before it survives.
TEST_P(FastPathAgainstReference, SameTablesAndTextsForEveryItem) {
    const TListChunk chunk = GetParam();
    const reference::TOscillatorList& list = Lists()[chunk.List];
    ASSERT_LE(chunk.First + chunk.Count, list.Items.size());
    auto fast = std::make_unique<TCalculatorState>();
    auto plain = std::make_unique<TCalculatorState>();
    ChooseOscillator(*fast, "50.0000");  // Karvon: the largest tables the lists produce
    InstallProfile(*fast, ProfileOf(list.Family));
    InstallProfile(*plain, ProfileOf(list.Family));

    for (std::size_t n = chunk.First; n < chunk.First + chunk.Count; ++n) {
        const std::string& item = list.Items[n];
        SCOPED_TRACE(list.Name + " item " + item);
        const TOscillatorChoice fastChoice = ChooseOscillator(*fast, item);
        const TOscillatorChoice plainChoice = reference::ChooseOscillator(*plain, item);

        ASSERT_EQ(fastChoice.MessageCount, plainChoice.MessageCount);
        for (int m = 0; m < fastChoice.MessageCount; ++m)
            EXPECT_EQ(fastChoice.MessageSlots[m], plainChoice.MessageSlots[m]);
        ASSERT_EQ(Bits(fast->Fosc), Bits(plain->Fosc));
        ASSERT_EQ(fast->CandidateCount, plain->CandidateCount);
        ASSERT_EQ(fast->BusCount, plain->BusCount);
        ASSERT_EQ(FirstDifference(fast->BusTable.get(), plain->BusTable.get(), TableCapacity), -1);
        ASSERT_EQ(FirstDifference(fast->CandidateTable.get(), plain->CandidateTable.get(), TableCapacity), -1);
        ASSERT_EQ(BusListTexts(*fast), reference::BusListTexts(*plain));
        ExpectSettingsOfEveryEntryFromScratch(*fast);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(AllListedOscillators, FastPathAgainstReference, testing::ValuesIn(AllChunks()), ChunkName);

// The search alone, for oscillator values no list offers: the narrowed REFDV
// loop and the float division must find what trying every setting finds.
struct TSearchCase {
    const char* Name;
    TFamilyProfile Profile;
    int RandomOscillators;
};

void PrintTo(const TSearchCase& c, std::ostream* os) { *os << c.Name; }

// Limits no family has, so that the narrowing meets other edges: a VCO range
// reached only by the largest REFDV values, and limits that are not normal floats.
constexpr TFamilyProfile WideVcoProfile{2.0f, 50.0f, 0.01f, 200.0f, 0.7f, 1000.0f, 0.01f, 500.0f, 63, 31, mfKarvon};
constexpr TFamilyProfile TinyLimitsProfile{2.0f, 50.0f, 1e-40f, 50.0f, 1e-41f, 120.0f, 0.0f, 40.0f, 15, 7, mfDorna};

const TSearchCase SearchCases[] = {
    {"Karvon", KarvonProfile, 300},
    {"Dorna", DornaProfile, 300},
    {"wide VCO range", WideVcoProfile, 30},  // nearly every setting passes
    {"limits below the normal floats", TinyLimitsProfile, 100},
};

class SearchAgainstPlain : public testing::TestWithParam<TSearchCase> {
protected:
    void SetUp() override {
        InstallProfile(*fast, GetParam().Profile);
        InstallProfile(*plain, GetParam().Profile);
    }

    void ExpectSameCandidates(float fosc) const {
        ZeroWrittenSlots(*fast);
        reference::ZeroWholeTables(*plain);
        fast->Fosc = fosc;
        plain->Fosc = fosc;
        SearchCandidates(*fast, false);
        reference::SearchCandidatesPlain(*plain, false);
        ASSERT_EQ(fast->CandidateCount, plain->CandidateCount) << "oscillator " << std::hexfloat << fosc;
        // One slot past the candidates as well: it must be a zero slot again.
        ASSERT_EQ(FirstDifference(fast->CandidateTable.get(), plain->CandidateTable.get(), fast->CandidateCount + 2), -1)
            << "oscillator " << std::hexfloat << fosc;
    }

    std::unique_ptr<TCalculatorState> fast = std::make_unique<TCalculatorState>();
    std::unique_ptr<TCalculatorState> plain = std::make_unique<TCalculatorState>();
};

TEST_P(SearchAgainstPlain, FindsTheSameCandidatesForRandomOscillators) {
    std::mt19937 random(31);
    std::uniform_real_distribution<float> oscillators(0.5f, 60.0f);
    for (int n = 0; n < GetParam().RandomOscillators; ++n) ExpectSameCandidates(oscillators(random));
}

TEST_P(SearchAgainstPlain, FindsTheSameCandidatesForOscillatorsAtTheEdges) {
    const float values[] = {0.0f,    -0.0f,    -16.0f,   1e-30f,   1e-44f,    0.25f,    2.0f,
                            4.0f,    16.0f,    50.0f,    3.0e38f,  std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            std::nextafter(16.0f, 0.0f), std::nextafter(40.0f, 100.0f), 2.0f / 3.0f};
    for (float value : values) ExpectSameCandidates(value);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SearchAgainstPlain, testing::ValuesIn(SearchCases));

// The search divides the 32-bit VCO by the POSTDIV divisor in float: the same
// as dividing in extended precision and rounding to 32 bits, for every float
// of both families' VCO ranges and every divisor they use.
TEST(BusDivision, FloatQuotientEqualsTheExtendedOneRoundedTo32Bits) {
    for (int divisor = 2; divisor <= 124; divisor += 2) {
        if (divisor > 64 && divisor % 4 != 0) continue;  // above 64 only Karvon's 4 x POSTDIV
        const float d = static_cast<float>(divisor);
        for (std::uint32_t bits = Bits(32.0f); bits <= Bits(120.0f); ++bits) {
            const float vco = std::bit_cast<float>(bits);
            const float extended = StoreFloat(Widen(vco) / Widen(divisor));
            if (Bits(vco / d) != Bits(extended)) FAIL() << "VCO " << std::hexfloat << vco << " / " << divisor;
        }
    }
}

TEST(ZeroWrittenSlots, LeavesBothTablesZeroAfterTheLargestChoice) {
    auto state = std::make_unique<TCalculatorState>();
    ChooseOscillator(*state, "50.0000");
    ASSERT_EQ(state->CandidateCount, 32785);
    ZeroWrittenSlots(*state);
    EXPECT_EQ(state->CandidateCount, 0);
    EXPECT_EQ(state->BusCount, 0);
    const auto zero = std::make_unique<TCalculatorState>();
    EXPECT_EQ(FirstDifference(state->CandidateTable.get(), zero->CandidateTable.get(), TableCapacity), -1);
    EXPECT_EQ(FirstDifference(state->BusTable.get(), zero->BusTable.get(), TableCapacity), -1);
}

TEST(ZeroWrittenSlots, NothingOfALargerChoiceSurvivesASmallerOne) {
    auto state = std::make_unique<TCalculatorState>();
    ChooseOscillator(*state, "50.0000");
    InstallProfile(*state, DornaProfile);
    ChooseOscillator(*state, "1.0000");
    ASSERT_EQ(state->CandidateCount, 544);
    ASSERT_EQ(state->BusCount, 449);
    for (std::int32_t k = state->CandidateCount + 1; k < TableCapacity; ++k)
        ASSERT_TRUE(SameSlot(state->CandidateTable[k], ZeroSlot)) << "candidate slot " << k;
    for (std::int32_t k = state->BusCount; k < TableCapacity; ++k)
        ASSERT_TRUE(SameSlot(state->BusTable[k], ZeroSlot)) << "bus slot " << k;
}

// Synthetic tables for the sort and the tie-break: every slot carries its
// starting position in Synr/Refdv/Postdiv, so any difference in where a slot
// ends shows, equal bus frequencies included.
struct TTableCase {
    const char* Name;
    std::int32_t Slots;
    int DistinctKeys;  // bus frequencies drawn from 1..DistinctKeys; 0 for all distinct
    std::uint32_t Seed;
};

void PrintTo(const TTableCase& c, std::ostream* os) { *os << c.Name; }

std::vector<TPllCandidate> NumberedTable(const TTableCase& c) {
    std::mt19937 random(c.Seed);
    std::vector<TPllCandidate> table(static_cast<std::size_t>(c.Slots));
    for (std::int32_t k = 0; k < c.Slots; ++k) {
        const int key = c.DistinctKeys > 0 ? 1 + static_cast<int>(random() % static_cast<unsigned>(c.DistinctKeys))
                                           : static_cast<int>(random() % 1000000);
        table[static_cast<std::size_t>(k)] = TPllCandidate{static_cast<std::uint8_t>(k & 0xFF),
                                                           static_cast<std::uint8_t>((k >> 8) & 0xFF),
                                                           static_cast<std::uint8_t>(k >> 16), static_cast<float>(key)};
    }
    return table;
}

const TTableCase SortCases[] = {
    {"one slot", 1, 1, 1},
    {"two equal", 2, 1, 2},
    {"two slots", 2, 2, 3},
    {"three slots", 3, 2, 4},
    {"four slots", 4, 3, 5},
    {"five slots", 5, 2, 6},
    {"six slots", 6, 3, 7},
    {"one block", 64, 8, 8},
    {"one block and one", 65, 8, 9},
    {"two blocks", 128, 16, 10},
    {"two blocks and one", 129, 5, 11},
    {"all equal, odd", 1001, 1, 12},
    {"all equal, even", 1000, 1, 13},
    {"two keys", 777, 2, 14},
    {"few keys", 5000, 40, 15},
    {"runs like the search", 32786, 11600, 16},
    {"all distinct", 20000, 0, 17},
    // Large enough to be shared with the helper thread.
    {"all equal, shared", 9001, 1, 18},
    {"two keys, shared", 8000, 2, 19},
    {"just large enough to share", 4096, 300, 20},
    {"just too small to share", 4095, 300, 21},
};

class SortCandidatesCase : public testing::TestWithParam<TTableCase> {};

TEST_P(SortCandidatesCase, LeavesEverySlotWhereThePlainQuicksortDoes) {
    std::vector<TPllCandidate> fast = NumberedTable(GetParam());
    std::vector<TPllCandidate> plain = fast;
    const auto last = static_cast<std::int32_t>(fast.size()) - 1;
    SortCandidates(fast.data(), 0, last);
    reference::SortCandidatesPlain(plain.data(), 0, last);
    EXPECT_EQ(FirstDifference(fast.data(), plain.data(), last + 1), -1);
    EXPECT_TRUE(std::is_sorted(fast.begin(), fast.end(),
                               [](const TPllCandidate& a, const TPllCandidate& b) { return a.BusFreq < b.BusFreq; }));
}

INSTANTIATE_TEST_SUITE_P(Tables, SortCandidatesCase, testing::ValuesIn(SortCases));

TEST(SortCandidates, MatchesThePlainQuicksortOnManyRandomTables) {
    std::mt19937 random(2024);
    for (int round = 0; round < 3000; ++round) {
        const TTableCase c{"random", 1 + static_cast<std::int32_t>(random() % 700), 1 + static_cast<int>(random() % 30),
                           static_cast<std::uint32_t>(random())};
        std::vector<TPllCandidate> fast = NumberedTable(c);
        std::vector<TPllCandidate> plain = fast;
        const auto last = static_cast<std::int32_t>(fast.size()) - 1;
        SortCandidates(fast.data(), 0, last);
        reference::SortCandidatesPlain(plain.data(), 0, last);
        ASSERT_EQ(FirstDifference(fast.data(), plain.data(), last + 1), -1)
            << "slots " << c.Slots << ", keys " << c.DistinctKeys << ", seed " << c.Seed;
    }
}

// The sort done only around some values: those slots, and no other, must
// stand where the whole plain quicksort puts them, the others on their side.
TEST(SortCandidatesWithin, PutsTheWantedValuesWhereThePlainQuicksortDoes) {
    std::mt19937 random(2026);
    for (int round = 0; round < 3000; ++round) {
        const TTableCase c{"random", 1 + static_cast<std::int32_t>(random() % 3000),
                           1 + static_cast<int>(random() % 400), static_cast<std::uint32_t>(random())};
        std::vector<TPllCandidate> within = NumberedTable(c);
        std::vector<TPllCandidate> plain = within;
        const auto last = static_cast<std::int32_t>(within.size()) - 1;
        const auto low = static_cast<float>(random() % static_cast<unsigned>(c.DistinctKeys + 2));
        const float high = low + static_cast<float>(random() % 8);
        SortCandidatesWithin(within.data(), 0, last, low, high);
        reference::SortCandidatesPlain(plain.data(), 0, last);
        for (std::int32_t k = 0; k <= last; ++k) {
            const float value = plain[static_cast<std::size_t>(k)].BusFreq;
            const float found = within[static_cast<std::size_t>(k)].BusFreq;
            if (value >= low && value <= high)
                ASSERT_TRUE(SameSlot(within[static_cast<std::size_t>(k)], plain[static_cast<std::size_t>(k)]))
                    << "slot " << k << ", seed " << c.Seed;
            else
                ASSERT_TRUE(value < low ? found < low : found > high) << "slot " << k << ", seed " << c.Seed;
        }
    }
}

TEST(SortCandidates, TreatsNanAndSignedZeroAsThePlainQuicksortDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float keys[] = {3, nan, -0.0f, 0.0f, 2, nan, 0.0f, 1, -0.0f, 3, nan, 2, 2, 0.0f, 1, nan, 5, -0.0f, 4, 1};
    for (std::size_t length = 2; length <= std::size(keys); ++length) {
        std::vector<TPllCandidate> fast;
        for (std::size_t k = 0; k < length; ++k)
            fast.push_back(TPllCandidate{static_cast<std::uint8_t>(k), 0, 0, keys[k]});
        std::vector<TPllCandidate> plain = fast;
        const auto last = static_cast<std::int32_t>(length) - 1;
        SortCandidates(fast.data(), 0, last);
        reference::SortCandidatesPlain(plain.data(), 0, last);
        for (std::size_t k = 0; k < length; ++k) {
            ASSERT_EQ(fast[k].Synr, plain[k].Synr) << "length " << length << ", slot " << k;
            ASSERT_EQ(Bits(fast[k].BusFreq), Bits(plain[k].BusFreq)) << "length " << length << ", slot " << k;
        }
    }
}

TEST(SortCandidates, TreatsNanAndSignedZeroInALargeTableAsThePlainQuicksortDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float keys[] = {nan, -0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 0.5f};
    std::mt19937 random(5);
    std::vector<TPllCandidate> fast(12000);
    for (std::size_t k = 0; k < fast.size(); ++k)
        fast[k] = TPllCandidate{static_cast<std::uint8_t>(k & 0xFF), static_cast<std::uint8_t>(k >> 8), 0,
                                keys[random() % std::size(keys)]};
    std::vector<TPllCandidate> plain = fast;
    const auto last = static_cast<std::int32_t>(fast.size()) - 1;
    SortCandidates(fast.data(), 0, last);
    reference::SortCandidatesPlain(plain.data(), 0, last);
    EXPECT_EQ(FirstDifference(fast.data(), plain.data(), last + 1), -1);
}

// Two callers at once: one may have the helper thread, the other sorts alone;
// both tables must end as the plain sort leaves them.
TEST(SortCandidates, TwoCallersAtOnceEachGetThePlainOrder) {
    std::vector<std::vector<TPllCandidate>> fast;
    std::vector<std::vector<TPllCandidate>> plain;
    for (std::uint32_t seed = 40; seed < 48; ++seed) {
        fast.push_back(NumberedTable({"shared", 30000, 9000, seed}));
        plain.push_back(fast.back());
        reference::SortCandidatesPlain(plain.back().data(), 0, 29999);
    }
    const auto sortHalf = [&fast](std::size_t first) {
        for (std::size_t t = first; t < fast.size(); t += 2) SortCandidates(fast[t].data(), 0, 29999);
    };
    std::thread other(sortHalf, 1);
    sortHalf(0);
    other.join();
    for (std::size_t t = 0; t < fast.size(); ++t)
        EXPECT_EQ(FirstDifference(fast[t].data(), plain[t].data(), 30000), -1) << "table " << t;
}

// Sorted tables with runs of chosen lengths and random SYNR; the zero slot first.
std::unique_ptr<TCalculatorState> StateWithRuns(const std::vector<std::int32_t>& runLengths, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto state = std::make_unique<TCalculatorState>();
    std::int32_t slot = 1;
    for (std::size_t run = 0; run < runLengths.size(); ++run)
        for (std::int32_t k = 0; k < runLengths[run]; ++k, ++slot)
            state->CandidateTable[slot] =
                TPllCandidate{static_cast<std::uint8_t>(random() % 60), static_cast<std::uint8_t>(slot & 0xFF),
                              static_cast<std::uint8_t>(slot >> 8), 0.5f + static_cast<float>(run)};
    state->CandidateCount = slot - 1;
    return state;
}

struct TRunCase {
    const char* Name;
    std::vector<std::int32_t> RunLengths;
};

void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.Name; }

class BuildBusTableCase : public testing::TestWithParam<TRunCase> {};

TEST_P(BuildBusTableCase, OrdersRunsAsAllThousandPassesDo) {
    auto fast = StateWithRuns(GetParam().RunLengths, 7);
    auto plain = StateWithRuns(GetParam().RunLengths, 7);
    BuildBusTable(*fast);
    reference::BuildBusTableAllPasses(*plain);
    ASSERT_EQ(fast->BusCount, plain->BusCount);
    ASSERT_EQ(fast->BusCount, static_cast<std::int32_t>(GetParam().RunLengths.size()));
    EXPECT_EQ(FirstDifference(fast->BusTable.get(), plain->BusTable.get(), fast->BusCount + 1), -1);
    EXPECT_EQ(FirstDifference(fast->CandidateTable.get(), plain->CandidateTable.get(), fast->CandidateCount + 2), -1);
}

const TRunCase RunCases[] = {
    {"no candidates", {}},
    {"single slots", {1, 1, 1, 1}},
    {"short runs", {2, 3, 5, 16, 1, 7}},
    {"just above insertion length", {17, 18, 40}},
    {"the longest run the lists give", {197, 3, 164}},
    {"runs ending at the edges of 64 slots", {63, 1, 64, 2, 65, 1, 1, 127, 3}},
    {"runs the passes just finish", {1000, 1001}},
    // Longer than the passes can sort: they must leave it as 1000 passes do.
    {"runs the passes cannot finish", {1002, 1500, 2}},
};

INSTANTIATE_TEST_SUITE_P(Runs, BuildBusTableCase, testing::ValuesIn(RunCases));

TEST(BuildBusTable, TreatsNanAndSignedZeroAsAllThousandPassesDo) {
    // A NaN equals nothing, so it is a run of its own; -0.0 and 0.0 are equal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float keys[] = {-0.0f, 0.0f, 0.0f, 1.0f, 1.0f, nan, nan, 1.0f, 2.0f, nan, 2.0f, 2.0f, 3.0f};
    auto fast = std::make_unique<TCalculatorState>();
    auto plain = std::make_unique<TCalculatorState>();
    std::mt19937 random(3);
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        const TPllCandidate slot{static_cast<std::uint8_t>(random() % 4), static_cast<std::uint8_t>(k), 0, keys[k]};
        fast->CandidateTable[static_cast<std::int32_t>(k)] = slot;
        plain->CandidateTable[static_cast<std::int32_t>(k)] = slot;
    }
    fast->CandidateCount = plain->CandidateCount = static_cast<std::int32_t>(std::size(keys)) - 1;
    BuildBusTable(*fast);
    reference::BuildBusTableAllPasses(*plain);
    ASSERT_EQ(fast->BusCount, plain->BusCount);
    EXPECT_EQ(fast->BusCount, 8);  // nine runs, less the one of slot 0
    EXPECT_EQ(FirstDifference(fast->BusTable.get(), plain->BusTable.get(), fast->BusCount + 1), -1);
    EXPECT_EQ(FirstDifference(fast->CandidateTable.get(), plain->CandidateTable.get(), fast->CandidateCount + 2), -1);
}

TEST(BuildBusTable, LongRunIsLeftPartlyUnsortedLikeThePasses) {
    // 1100 slots of SYNR 59, then one of SYNR 0: each pass moves the 0 one place
    // left, so after 1000 passes it stands at slot 101 and the run still begins with 59.
    auto state = std::make_unique<TCalculatorState>();
    for (std::int32_t k = 1; k <= 1101; ++k)
        state->CandidateTable[k] = TPllCandidate{static_cast<std::uint8_t>(k <= 1100 ? 59 : 0), 0, 0, 1.0f};
    state->CandidateCount = 1101;
    BuildBusTable(*state);
    ASSERT_EQ(state->BusCount, 1);
    EXPECT_EQ(state->BusTable[0].Synr, 59);
    EXPECT_EQ(state->CandidateTable[101].Synr, 0);
    EXPECT_EQ(state->CandidateTable[100].Synr, 59);
    EXPECT_EQ(state->CandidateTable[102].Synr, 59);
}

// One run ordered alone, as all the passes order it within a table.
TEST(OrderRunBySynr, OrdersARunAsAllThousandPassesDo) {
    for (const std::int32_t length : {1, 2, 17, 197, 1001, 1002, 1500}) {
        auto plain = StateWithRuns({length}, 11);
        std::vector<TPllCandidate> run(plain->CandidateTable.get() + 1, plain->CandidateTable.get() + 1 + length);
        OrderRunBySynr(run.data(), length);
        reference::BuildBusTableAllPasses(*plain);
        EXPECT_EQ(FirstDifference(run.data(), plain->CandidateTable.get() + 1, length), -1) << "length " << length;
    }
}

// FormatFixed with its shortcut against the 18-digit conversion alone, for the
// roundings and patterns the calculator uses and a few it does not.
struct TFormat {
    const char* Name;
    int N;
    const char* Pattern;
};

void PrintTo(const TFormat& f, std::ostream* os) { *os << f.Name; }

const TFormat Formats[] = {
    {"bus list item", 6, "0.00000"}, {"oscillator list item", 5, "0.0000"}, {"result box", 2, "0.00"},
    {"as many decimals as rounded", 4, "0.0000"}, {"fewer decimals than rounded", 6, "0.00"},
    {"more decimals than rounded", 2, "0.0000"},   {"whole numbers", 0, "0"},
};

class FormatFixedShortcut : public testing::TestWithParam<TFormat> {
protected:
    void ExpectSameText(double value, char separator = '.') const {
        const TFormat& f = GetParam();
        ASSERT_EQ(FormatFixed(value, f.N, f.Pattern, separator),
                  reference::FormatFixedPlain(value, f.N, f.Pattern, separator))
            << "value " << std::hexfloat << value;
    }
};

TEST_P(FormatFixedShortcut, EqualsTheFullConversionForFloatsUpTo1000) {
    // Every 499th float from 2^-20 to 1024: about half a million values.
    for (std::uint32_t bits = Bits(0x1p-20f); bits <= Bits(1024.0f); bits += 499) ExpectSameText(std::bit_cast<float>(bits));
}

TEST_P(FormatFixedShortcut, EqualsTheFullConversionForDoubles) {
    std::mt19937_64 random(GetParam().N + 1);
    std::uniform_real_distribution<double> upTo(0.0, 1.2e6);
    for (int n = 0; n < 200000; ++n) ExpectSameText(upTo(random));
    std::uniform_real_distribution<double> lockTimes(150.0, 410.0);
    for (int n = 0; n < 100000; ++n) ExpectSameText(lockTimes(random));
}

TEST_P(FormatFixedShortcut, EqualsTheFullConversionNextToHalfUnits) {
    // Values around (k + 1/2) units of the written decimals: there the last
    // rounded digit is 5 and the 18 digits of the rounded double decide.
    const TFormat& f = GetParam();
    const double unit = std::pow(10.0, -(f.N - 1));
    std::mt19937_64 random(77);
    for (int n = 0; n < 30000; ++n) {
        const double center = (static_cast<double>(random() % 100000000) + 0.5) * unit;
        const float nearestFloat = static_cast<float>(center);
        float single = nearestFloat;
        for (int step = 0; step < 3; ++step) single = std::nextafter(single, 0.0f);
        for (int step = 0; step < 7; ++step, single = std::nextafter(single, 3e38f)) ExpectSameText(single);
        double twice = center;
        for (int step = 0; step < 3; ++step) twice = std::nextafter(twice, 0.0);
        for (int step = 0; step < 7; ++step, twice = std::nextafter(twice, 1e300)) ExpectSameText(twice);
    }
}

TEST_P(FormatFixedShortcut, EqualsTheFullConversionAtTheEdges) {
    const double values[] = {0.0,        -0.0,       1e-300,     4.9e-324,   0.0999999,  0.1,       0.1000005,
                             0.09999995, 0.5,        0.515625,   0.53333336, 9.995,      9.999995,  49.77778,
                             99999.995,  999999.94,  999999.995, 999999.9999999, 1e6,   1000000.5, 3e7,
                             -0.5,       -49.5,      -1e-7,      1e18,       std::numeric_limits<double>::max()};
    for (double value : values) ExpectSameText(value);
}

TEST_P(FormatFixedShortcut, WritesTheGivenSeparator) {
    for (double value : {0.515625, 13.333333, 50.0, 0.53333336, 266.36363636}) ExpectSameText(value, ',');
}

INSTANTIATE_TEST_SUITE_P(Patterns, FormatFixedShortcut, testing::ValuesIn(Formats));

// Values whose units of 10^-n are exactly half-way: there the error of the
// double for 10^-n decides the rounding, which the float shortcut leaves to the
// extended division. For a float that is odd / 2^(n+1).
TEST_P(FormatFixedShortcut, EqualsTheFullConversionAtExactHalfUnits) {
    const double halfUnit = std::ldexp(1.0, -(GetParam().N + 1));
    for (std::uint32_t odd = 1; odd < 200000; odd += 2) ExpectSameText(odd * halfUnit);
}

// The bus list's own writer against the full conversion.
void ExpectSameBusText(float value) {
    std::string text = "unchanged";
    const bool written = WriteBusListText(value, '.', text);
    const std::string plain = reference::FormatFixedPlain(value, 6, "0.00000", '.');
    if (written) {
        ASSERT_EQ(text, plain) << "value " << std::hexfloat << value;
    } else {
        ASSERT_EQ(text, "unchanged") << "value " << std::hexfloat << value;
    }
}

TEST(WriteBusListText, EqualsTheFullConversionForBusFrequencies) {
    // Every 97th float from 0.25 to 128, beyond both families' bus limits.
    for (std::uint32_t bits = Bits(0.25f); bits <= Bits(128.0f); bits += 97) ExpectSameBusText(std::bit_cast<float>(bits));
}

TEST(WriteBusListText, EqualsTheFullConversionAtExactHalfUnitsAndTheEdges) {
    // odd / 128 is an exact half unit of 10^-6 (0.5078125 is 507812.5 units).
    for (std::uint32_t odd = 1; odd < 20000; odd += 2) ExpectSameBusText(odd / 128.0f);
    for (float value : {99.99999f, 99.999995f, 100.0f, 1234.5f, 0.0f, -0.0f, -1.0f, 1e-9f}) ExpectSameBusText(value);
    std::string text;
    EXPECT_FALSE(WriteBusListText(100.0f, '.', text));
    EXPECT_FALSE(WriteBusListText(-1.0f, '.', text));
    EXPECT_TRUE(WriteBusListText(99.5f, '.', text));
    EXPECT_EQ(text, "99.50000");
}

TEST(WriteBusListText, WritesTheGivenSeparatorAndReusesTheString) {
    std::string text = "a longer text than any bus frequency needs";
    ASSERT_TRUE(WriteBusListText(0.515625f, ',', text));
    EXPECT_EQ(text, "0,51563");
    ASSERT_TRUE(WriteBusListText(13.333333f, ',', text));
    EXPECT_EQ(text, "13,33333");
}

// What the memo keeps for one oscillator or separator must not reach the next:
// the same REFDV and SYNR/REFDV pairs come back with other values.
TEST(RegisterSettingsMemo, HoldsForOneOscillatorAndSeparator) {
    auto state = std::make_unique<TCalculatorState>();
    for (const char* item : {"16.0000", "8.0000", "16.0000"}) {
        ChooseOscillator(*state, item);
        SCOPED_TRACE(item);
        ExpectSettingsOfEveryEntryFromScratch(*state);
        SetDecimalSeparator(',');
        ExpectSettingsOfEveryEntryFromScratch(*state);
        SetDecimalSeparator('.');
        ExpectSettingsOfEveryEntryFromScratch(*state);
    }
    // A made-up profile with REFDV beyond the register's six bits is worked out each time.
    TFamilyProfile wide = KarvonProfile;
    wide.RefDvMax = 200;
    wide.RefMin = 0.01f;
    InstallProfile(*state, wide);
    ChooseOscillatorValue(*state, 16.0f);
    ASSERT_TRUE(std::any_of(state->BusTable.get(), state->BusTable.get() + state->BusCount,
                            [](const TPllCandidate& entry) { return entry.Refdv >= 64; }));
    ExpectSettingsOfEveryEntryFromScratch(*state);
}

TEST(BusListText, UsesTheCurrentDecimalSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(BusListText(0.515625f), "0,51563");
    SetDecimalSeparator('.');
    EXPECT_EQ(BusListText(0.515625f), "0.51563");
}

}  // namespace
}  // namespace karvon
