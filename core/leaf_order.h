#pragma once

#include <cstdint>

#include "pll_candidate.h"

namespace karvon {

// Ranges of up to this many slots take their order from a table.
inline constexpr int LeafSlots = 5;

// Puts a whole range of two to LeafSlots slots in the order the plain
// quicksort gives it, from tables made with that sort at compile time. False,
// with the range untouched, where it has to be partitioned instead (a NaN).
bool SortLeafRange(TPllCandidate* first, std::int32_t count);

}  // namespace karvon
