// Plain form: SortCandidatesPlain in reference/plain_choice.cpp.
//
// The quicksort with the middle slot as pivot, computed so that it leaves
// every slot exactly where the plain recursive version does: each partition
// is found block-wise (block_partition.cpp), ranges of up to five slots take
// their order from tables (leaf_order.cpp), and an explicit stack replaces
// the recursion. Both sub-ranges of a partition are disjoint, so sorting them
// in any order, or on two threads at once, gives the same table.

#include "candidate_sort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "block_partition.h"
#include "helper_thread.h"
#include "leaf_order.h"

namespace karvon {

namespace {

// The values a range of slots may hold, both bounds included. After a
// partition around pivot, the left part holds values up to pivot and the right
// part values from pivot on. Comparisons with a NaN are false, so a NaN bound
// never lets a range be left unsorted.
struct TValueBounds {
    float Low;
    float High;

    bool Meets(TValueBounds other) const { return !(High < other.Low || Low > other.High); }
};

constexpr TValueBounds EveryValue{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};

// The explicit-stack sort of lo..hi on the calling thread, skipping every
// range whose values all lie outside wanted.
void SortAlone(TPllCandidate* table, std::int32_t lo, std::int32_t hi, TValueBounds wanted = EveryValue) {
    const TReadableSlots readable{lo, hi};
    struct TWaiting {
        TIndexRange Range;
        TValueBounds Values;
    };
    // The smaller part is sorted first and the larger one waits, so at most
    // log2(2^19) ranges ever wait.
    std::array<TWaiting, 32> waiting;
    std::size_t waitingCount = 0;
    TValueBounds values = EveryValue;
    for (;;) {
        std::int32_t i = hi + 1;
        std::int32_t j = lo - 1;
        const std::int32_t count = hi - lo + 1;
        const float pivot = table[lo + (hi - lo) / 2].BusFreq;
        if (count > 1 && !(count <= LeafSlots && SortLeafRange(table + lo, count))) Partition(table, lo, hi, i, j, readable);
        const TValueBounds leftValues{values.Low, pivot};
        const TValueBounds rightValues{pivot, values.High};
        const bool sortLeft = lo < j && leftValues.Meets(wanted);
        const bool sortRight = i < hi && rightValues.Meets(wanted);
        if (sortLeft && sortRight) {
            if (j - lo > hi - i) {
                waiting[waitingCount++] = {{lo, j}, leftValues};
                lo = i;
                values = rightValues;
            } else {
                waiting[waitingCount++] = {{i, hi}, rightValues};
                hi = j;
                values = leftValues;
            }
        } else if (sortLeft) {
            hi = j;
            values = leftValues;
        } else if (sortRight) {
            lo = i;
            values = rightValues;
        } else {
            if (waitingCount == 0) return;
            --waitingCount;
            lo = waiting[waitingCount].Range.Lo;
            hi = waiting[waitingCount].Range.Hi;
            values = waiting[waitingCount].Values;
        }
    }
}

// Below this many slots, handing ranges to the helper costs more than it saves.
constexpr std::int32_t SharedSortSlots = 4096;
// Ranges are handed over once they hold at most this share of all slots, so
// that neither thread is left with a large one at the end.
constexpr std::int32_t SharePerRange = 8;

std::int32_t SlotsOf(TIndexRange range) { return range.Hi - range.Lo + 1; }

// Partitions the largest range it keeps while that is above the share, and
// hands every range at or below it to the helper at once, so that the helper
// sorts while the partitioning goes on.
void SplitAndHand(TPllCandidate* table, TIndexRange whole, THelperJob& job) {
    const std::int32_t share = SlotsOf(whole) / SharePerRange;
    std::array<TIndexRange, THelperThread::MaxQueued> kept;
    int keptCount = 0;
    kept[static_cast<std::size_t>(keptCount++)] = whole;
    const auto handOrKeep = [&](TIndexRange range) {
        if (SlotsOf(range) > share && keptCount < THelperThread::MaxQueued)
            kept[static_cast<std::size_t>(keptCount++)] = range;
        else
            job.Hand(range);
    };
    while (keptCount > 0) {
        const auto largest = std::max_element(kept.begin(), kept.begin() + keptCount,
                                              [](TIndexRange a, TIndexRange b) { return SlotsOf(a) < SlotsOf(b); });
        const TIndexRange range = *largest;
        *largest = kept[static_cast<std::size_t>(--keptCount)];
        if (SlotsOf(range) <= share) {
            handOrKeep(range);
            continue;
        }
        std::int32_t i;
        std::int32_t j;
        // Reads stay within the range: the helper may be writing the slots next to it.
        Partition(table, range.Lo, range.Hi, i, j, TReadableSlots{range.Lo, range.Hi});
        if (range.Lo < j) handOrKeep({range.Lo, j});
        if (i < range.Hi) handOrKeep({i, range.Hi});
    }
}

}  // namespace

// Sorting disjoint ranges one by one, in any order or at the same time, leaves
// every slot where the recursive sort does; so a large table is partitioned
// into ranges that the helper thread and the caller sort between them.
void SortCandidates(TPllCandidate* table, std::int32_t lo, std::int32_t hi) {
    const auto sortRange = [table](std::int32_t first, std::int32_t last) { SortAlone(table, first, last); };
    THelperJob job(sortRange, hi - lo + 1 >= SharedSortSlots);
    if (!job.Shared()) return SortAlone(table, lo, hi);
    SplitAndHand(table, {lo, hi}, job);
    job.Finish();
}

}  // namespace karvon

namespace karvon {

void SortCandidatesWithin(TPllCandidate* table, std::int32_t lo, std::int32_t hi, float low, float high) {
    SortAlone(table, lo, hi, {low, high});
}

}  // namespace karvon
