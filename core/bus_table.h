#pragma once

#include "calculator_state.h"

namespace karvon {

// Moves the smallest SYNR to the front of each run of equal bus frequencies and
// copies the first slot of every run into BusTable, setting BusCount. Expects
// CandidateTable sorted over 0..CandidateCount, the zero slot first.
void BuildBusTable(TCalculatorState& state);

// The order the tie-break gives one run of count slots of one bus frequency,
// as the sort left them: its first slot is the run's bus list entry.
void OrderRunBySynr(TPllCandidate* run, std::int32_t count);

}  // namespace karvon
