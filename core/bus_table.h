#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculator_state.h"

namespace karvon {

// Quicksort by BusFreq of slots lo..hi (both included), middle slot as pivot.
// Its handling of equal slots decides which setting the user sees.
void SortCandidates(TPllCandidate* table, std::int32_t lo, std::int32_t hi);

// Moves the smallest SYNR to the front of each run of equal bus frequencies and
// copies the first slot of every run into BusTable, setting BusCount.
void BuildBusTable(TCalculatorState& state);

// The bus list texts, one per BusTable entry, in BusTable order.
std::vector<std::string> BusListTexts(const TCalculatorState& state);
// The same into texts, whose room is kept from one choice to the next.
void FillBusListTexts(const TCalculatorState& state, std::vector<std::string>& texts);
std::string BusListText(float busFreq);

}  // namespace karvon
