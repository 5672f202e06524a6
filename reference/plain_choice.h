#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator_state.h"
#include "core/oscillator_choice.h"

namespace karvon::reference {

// The oscillator choice done the plain way, step by step as first written:
// both tables zeroed over their whole length, every divider setting tried with
// its bus frequency divided in extended precision, the recursive quicksort, all
// 1000 tie-break passes, and every bus text through the 18-digit conversion.
// The fast path must agree with it bit for bit; the benchmarks measure against it.

void ZeroWholeTables(TCalculatorState& state);
void SearchCandidatesPlain(TCalculatorState& state, bool peiMode);
void SortCandidatesPlain(TPllCandidate* table, std::int32_t lo, std::int32_t hi);
void BuildBusTableAllPasses(TCalculatorState& state);
std::vector<std::string> BusListTexts(const TCalculatorState& state);
// The tables of one choice the plain way: ZeroWholeTables, the plain search,
// the recursive quicksort and all the passes. A state whose FillTables is this
// sends the calculator's own choices through it.
void FillTablesPlain(TCalculatorState& state, bool peiMode);
TOscillatorChoice ChooseOscillatorValue(TCalculatorState& state, float fosc);
TOscillatorChoice ChooseOscillator(TCalculatorState& state, std::string_view itemText);

}  // namespace karvon::reference
