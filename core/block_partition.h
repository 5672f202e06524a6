#pragma once

#include <cstdint>

#include "pll_candidate.h"

namespace karvon {

// The slots a partition may read beyond the range it partitions: all of the
// range being sorted, which may compare a whole window of slots at once.
struct TReadableSlots {
    std::int32_t Lo;
    std::int32_t Hi;
};

// One partition of lo..hi around the middle slot's BusFreq, leaving the slots,
// i and j exactly as the plain quicksort's loop leaves them.
void Partition(TPllCandidate* table, std::int32_t lo, std::int32_t hi, std::int32_t& i, std::int32_t& j,
               TReadableSlots readable);

}  // namespace karvon
