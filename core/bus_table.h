#pragma once

#include "calculator_state.h"

namespace karvon {

// Moves the smallest SYNR to the front of each run of equal bus frequencies and
// copies the first slot of every run into BusTable, setting BusCount. Expects
// CandidateTable sorted over 0..CandidateCount, the zero slot first.
void BuildBusTable(TCalculatorState& state);

}  // namespace karvon
