#pragma once

#include <cstdint>

#include "pll_candidate.h"

namespace karvon {

// Quicksort by BusFreq of slots lo..hi (both included), middle slot as pivot.
// Its handling of equal slots decides which setting the user sees: every slot
// ends where the plain recursive quicksort (reference/plain_choice.cpp) puts it.
// Large tables are shared with the helper thread.
void SortCandidates(TPllCandidate* table, std::int32_t lo, std::int32_t hi);

// The same sort, done only where it decides the place of a slot whose BusFreq
// lies within low..high: those slots end exactly where SortCandidates puts
// them, every other slot on their side of them. A range of slots whose values
// all lie outside low..high is left as the partitions leave it. Sorting
// disjoint ranges on their own gives what the whole sort gives, and a range
// left out holds no slot within low..high, so the cost is that of the
// partitions on the way to the wanted values. On the calling thread.
void SortCandidatesWithin(TPllCandidate* table, std::int32_t lo, std::int32_t hi, float low, float high);

}  // namespace karvon
