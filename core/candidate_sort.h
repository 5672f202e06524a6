#pragma once

#include <cstdint>

#include "pll_candidate.h"

namespace karvon {

// Quicksort by BusFreq of slots lo..hi (both included), middle slot as pivot.
// Its handling of equal slots decides which setting the user sees: every slot
// ends where the plain recursive quicksort (reference/plain_choice.cpp) puts it.
// Large tables are shared with the helper thread.
void SortCandidates(TPllCandidate* table, std::int32_t lo, std::int32_t hi);

}  // namespace karvon
