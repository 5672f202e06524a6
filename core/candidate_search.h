#pragma once

#include "calculator_state.h"

namespace karvon {

// Appends every divider setting whose VCO, reference and bus frequencies lie
// within the active profile's limits to CandidateTable, in loop order
// (SYNR ascending, REFDV ascending, POSTDIV descending).
// Expects CandidateCount = 0 and a zeroed table.
void SearchCandidates(TCalculatorState& state, bool peiMode);

}  // namespace karvon
