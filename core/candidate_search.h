#pragma once

#include "calculator_state.h"

namespace karvon {

// Appends every divider setting whose VCO, reference and bus frequencies lie
// within the active profile's limits to CandidateTable, in loop order
// (SYNR ascending, REFDV ascending, POSTDIV descending), and leaves the slot
// after them a zero slot. Expects CandidateCount = 0; slots past that one are
// not touched.
void SearchCandidates(TCalculatorState& state, bool peiMode);

}  // namespace karvon
