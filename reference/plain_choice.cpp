/*
 * Makes an oscillator choice by the plain route: clear both tables, search the divider settings,
 * sort them by bus frequency, settle ties and keep one setting for each frequency. The steps share
 * the state's tables and counts and work only in that order, because the sort and the passes rely
 * on the cleared slot after the last candidate.
 */
#include "reference/plain_choice.h"

#include <algorithm>
#include <utility>

#include "reference/plain_fixed_text.h"
#include "core/decimal_separator.h"
#include "core/extended.h"
#include "core/number_text.h"

namespace karvon::reference {

namespace {
constexpr int TieBreakPasses = 1000;
}

void ZeroWholeTables(TCalculatorState& state) {
    std::fill_n(state.CandidateTable.get(), TableCapacity, ZeroSlot);
    std::fill_n(state.BusTable.get(), TableCapacity, ZeroSlot);
    state.CandidateCount = 0;
}

// Sorts lo to hi, both included, by bus frequency alone. It is not stable, so the order of equal
// frequencies depends on the order of the search.
void SortCandidatesPlain(TPllCandidate* table, std::int32_t lo, std::int32_t hi) {
    std::int32_t i = lo;
    std::int32_t j = hi;
    // Copied by value, because the swaps may move the slot it came from.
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
    if (lo < j) SortCandidatesPlain(table, lo, j);
    if (i < hi) SortCandidatesPlain(table, i, hi);
}

void BuildBusTableAllPasses(TCalculatorState& state) {
    TPllCandidate* table = state.CandidateTable.get();
    const std::int32_t count = state.CandidateCount;
    for (int pass = 0; pass < TieBreakPasses; ++pass) {
        for (std::int32_t k = 0; k < count; ++k) {
            // Among equal frequencies the lower Synr moves forward, one place a pass.
            if (table[k].BusFreq == table[k + 1].BusFreq && table[k + 1].Synr < table[k].Synr)
                std::swap(table[k], table[k + 1]);
        }
    }
    state.BusCount = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        // Slot 0 is never copied, only compared. Frequencies 0, 8, 8, 10 with a count of 3 give 8
        // and 10, the 8 with the lowest Synr.
        if (table[k + 1].BusFreq != table[k].BusFreq) {
            state.BusTable[state.BusCount] = table[k + 1];
            ++state.BusCount;
        }
    }
}

std::vector<std::string> BusListTexts(const TCalculatorState& state) {
    std::vector<std::string> texts;
    for (std::int32_t k = 0; k < state.BusCount; ++k)
        texts.push_back(FormatFixedPlain(state.BusTable[k].BusFreq, BusItemFormat.Rounding, BusItemFormat.Pattern, DecimalSeparator()));
    return texts;
}

void FillTablesPlain(TCalculatorState& state, bool peiMode) {
    ZeroWholeTables(state);
    SearchCandidatesPlain(state, peiMode);
    // The upper bound is the count, not count - 1: the cleared slot is sorted in as well.
    SortCandidatesPlain(state.CandidateTable.get(), 0, state.CandidateCount);
    BuildBusTableAllPasses(state);
}

// The advisories are the core's own: they have no fast form.
TOscillatorChoice ChooseOscillatorValue(TCalculatorState& state, float fosc) {
    const TOscillatorChoice choice = ChoiceAdvisories(state.ActiveProfile.Family, fosc);
    // Must be set before the tables are filled, as the search reads it.
    state.Fosc = fosc;
    FillTablesPlain(state, UsesInternalReference(fosc));
    return choice;
}

TOscillatorChoice ChooseOscillator(TCalculatorState& state, std::string_view itemText) {
    return reference::ChooseOscillatorValue(state, StoreFloat(ParseNumberText(itemText)));
}

}  // namespace karvon::reference
