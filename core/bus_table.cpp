#include "bus_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "decimal_separator.h"
#include "number_text.h"

namespace karvon {

namespace {

constexpr int TieBreakPasses = 1000;
constexpr int SynrValues = 256;
constexpr std::int32_t ShortRun = 16;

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
        const TPllCandidate moving = run[k];
        std::int32_t place = k;
        for (; place > 0 && run[place - 1].Synr > moving.Synr; --place) run[place] = run[place - 1];
        run[place] = moving;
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

}  // namespace

void BuildBusTable(TCalculatorState& state) {
    TPllCandidate* table = state.CandidateTable.get();
    const std::int32_t last = state.CandidateCount;  // the sorted range is 0..CandidateCount

    state.BusCount = 0;
    for (std::int32_t runStart = 0; runStart <= last;) {
        std::int32_t runEnd = runStart;
        while (runEnd < last && table[runEnd + 1].BusFreq == table[runStart].BusFreq) ++runEnd;
        OrderRunBySynr(table + runStart, runEnd - runStart + 1);
        // Every run but the one of slot 0 (the zero slot) begins where the bus frequency changes.
        if (runStart > 0) state.BusTable[state.BusCount++] = table[runStart];
        runStart = runEnd + 1;
    }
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
