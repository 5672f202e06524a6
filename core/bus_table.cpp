#include "bus_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "decimal_separator.h"
#include "number_text.h"

namespace karvon {

namespace {

constexpr int TieBreakPasses = 1000;
constexpr int SynrValues = 256;
constexpr std::int32_t ShortRun = 16;

// Slots move whole, padding included: one 8-byte copy instead of one per field.
std::uint64_t SlotBits(const TPllCandidate& slot) {
    std::uint64_t bits;
    std::memcpy(&bits, &slot, sizeof bits);
    return bits;
}

void SetSlotBits(TPllCandidate& slot, std::uint64_t bits) { std::memcpy(&slot, &bits, sizeof bits); }

// Bubble passes by SYNR over one run; a pass without exchange means every later one changes nothing.
void BubblePassesBySynr(TPllCandidate* run, std::int32_t length, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        bool exchanged = false;
        for (std::int32_t k = 0; k + 1 < length; ++k) {
            if (run[k + 1].Synr < run[k].Synr) {
                std::swap(run[k], run[k + 1]);
                exchanged = true;
            }
        }
        if (!exchanged) return;
    }
}

// Stable: slots with equal SYNR keep the order the sort left them in.
void InsertionSortBySynr(TPllCandidate* run, std::int32_t length) {
    for (std::int32_t k = 1; k < length; ++k) {
        const std::uint64_t moving = SlotBits(run[k]);
        const std::uint8_t synr = run[k].Synr;
        std::int32_t place = k;
        for (; place > 0 && run[place - 1].Synr > synr; --place) SetSlotBits(run[place], SlotBits(run[place - 1]));
        SetSlotBits(run[place], moving);
    }
}

// Stable as well; for longer runs, where shifting slot by slot grows with the square of the length.
void CountingSortBySynr(TPllCandidate* run, std::int32_t length) {
    std::array<std::int32_t, SynrValues + 1> start{};
    for (std::int32_t k = 0; k < length; ++k) ++start[run[k].Synr + 1];
    for (int synr = 0; synr < SynrValues; ++synr) start[synr + 1] += start[synr];
    std::array<TPllCandidate, TieBreakPasses + 1> sorted;
    for (std::int32_t k = 0; k < length; ++k) sorted[start[run[k].Synr]++] = run[k];
    std::copy_n(sorted.begin(), length, run);
}

// The passes never exchange across runs, so each run is settled on its own.
// Once there are at least as many passes as the run has slots less one, they
// leave it in the order of a stable sort by SYNR, which the insertion sort
// reaches without the empty passes. Only a longer run needs the passes.
void OrderRunBySynr(TPllCandidate* run, std::int32_t length) {
    if (length <= ShortRun)
        InsertionSortBySynr(run, length);
    else if (length - 1 <= TieBreakPasses)
        CountingSortBySynr(run, length);
    else
        BubblePassesBySynr(run, length, TieBreakPasses);
}

// A run of one or two slots, the most common, without a branch on the data:
// the pair is exchanged when the second has the smaller SYNR. A single slot
// is "paired" with the slot after it, which is then written back unchanged.
void OrderShortRunBySynr(TPllCandidate* run, bool isPair) {
    const std::uint64_t first = SlotBits(run[0]);
    const std::uint64_t second = SlotBits(run[1]);
    const bool exchange = isPair && run[1].Synr < run[0].Synr;
    SetSlotBits(run[0], exchange ? second : first);
    SetSlotBits(run[1], exchange ? first : second);
}

// Bit t: slot base + t + 1 holds the same bus frequency as slot base + t,
// for the slots before last; the bits from there on are clear.
std::uint64_t SameAsNext(const TPllCandidate* table, std::int32_t base, std::int32_t last) {
    const std::int32_t count = std::min<std::int32_t>(64, last - base);
    std::uint64_t mask = 0;
    for (std::int32_t t = 0; t < count; ++t)
        mask |= std::uint64_t{table[base + t + 1].BusFreq == table[base + t].BusFreq} << t;
    return mask;
}

}  // namespace

void BuildBusTable(TCalculatorState& state) {
    TPllCandidate* table = state.CandidateTable.get();
    const std::int32_t last = state.CandidateCount;  // the sorted range is 0..CandidateCount

    // Runs are found 64 slots at a time from a mask of equal neighbours, so
    // that the end of a run costs no mispredicted comparison.
    std::int32_t base = 0;
    std::uint64_t same = SameAsNext(table, base, last);
    TPllCandidate* entries = state.BusTable.get();
    std::int32_t entryCount = 0;
    for (std::int32_t runStart = 0; runStart <= last;) {
        std::int32_t runEnd = runStart;
        std::uint64_t ends = ~same >> (runStart - base);  // bit t: the run may end at runEnd + t
        while (ends == 0) {
            base += 64;
            same = SameAsNext(table, base, last);
            runEnd = base;
            ends = ~same;
        }
        runEnd += std::countr_zero(ends);

        const std::int32_t length = runEnd - runStart + 1;
        if (length > 2)
            OrderRunBySynr(table + runStart, length);
        else
            OrderShortRunBySynr(table + runStart, length == 2);
        // Every run but the one of slot 0 (the zero slot) begins where the bus frequency changes.
        if (runStart > 0) SetSlotBits(entries[entryCount++], SlotBits(table[runStart]));

        runStart = runEnd + 1;
        if (runStart - base >= 64) {
            base += 64;
            same = SameAsNext(table, base, last);
        }
    }
    state.BusCount = entryCount;
}

std::string BusListText(float busFreq) { return FormatFixed(busFreq, 6, "0.00000"); }

std::vector<std::string> BusListTexts(const TCalculatorState& state) {
    const char separator = DecimalSeparator();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(state.BusCount));
    for (std::int32_t k = 0; k < state.BusCount; ++k)
        texts.push_back(FormatFixed(state.BusTable[k].BusFreq, 6, "0.00000", separator));
    return texts;
}

}  // namespace karvon
