#include "bus_table.h"

#include <utility>

#include "number_text.h"

namespace karvon {

namespace {
// Runs never exceed a few hundred slots, so passes stop long before this.
constexpr int TieBreakPasses = 1000;
}

void SortCandidates(TPllCandidate* table, std::int32_t lo, std::int32_t hi) {
    std::int32_t i = lo;
    std::int32_t j = hi;
    const float pivot = table[lo + (hi - lo) / 2].BusFreq;
    do {
        while (table[i].BusFreq < pivot) ++i;
        while (table[j].BusFreq > pivot) --j;
        if (i <= j) {
            std::swap(table[i], table[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) SortCandidates(table, lo, j);
    if (i < hi) SortCandidates(table, i, hi);
}

void BuildBusTable(TCalculatorState& state) {
    TPllCandidate* table = state.CandidateTable.get();
    const std::int32_t count = state.CandidateCount;

    // Bubble passes by SYNR within runs; a pass without exchange means every later one changes nothing.
    for (int pass = 0; pass < TieBreakPasses; ++pass) {
        bool exchanged = false;
        for (std::int32_t k = 0; k < count; ++k) {
            if (table[k].BusFreq == table[k + 1].BusFreq && table[k + 1].Synr < table[k].Synr) {
                std::swap(table[k], table[k + 1]);
                exchanged = true;
            }
        }
        if (!exchanged) break;
    }

    state.BusCount = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        if (table[k + 1].BusFreq != table[k].BusFreq) {
            state.BusTable[state.BusCount] = table[k + 1];
            ++state.BusCount;
        }
    }
}

std::string BusListText(float busFreq) { return FormatFixed(busFreq, 6, "0.00000"); }

std::vector<std::string> BusListTexts(const TCalculatorState& state) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(state.BusCount));
    for (std::int32_t k = 0; k < state.BusCount; ++k) texts.push_back(BusListText(state.BusTable[k].BusFreq));
    return texts;
}

}  // namespace karvon
