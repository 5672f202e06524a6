// Plain form: SortCandidatesPlain's do-while loop in reference/plain_choice.cpp.
//
// The plain partition moves i right to the next slot that is not below the
// pivot ("left stopper"), j left to the next slot that is not above it ("right
// stopper"), exchanges them while i <= j, and stops when they cross. So the
// k-th exchange always pairs the k-th left stopper from the left with the k-th
// right stopper from the right, as long as the first lies before the second.
// Here the stoppers of a block of up to 64 slots are found at once as a bit
// mask, without a branch per slot, and paired from the masks.

#include "block_partition.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "slot_bits.h"

namespace karvon {

namespace {

static_assert(offsetof(TPllCandidate, BusFreq) == 4, "the stopper masks read BusFreq as every second float");

constexpr int BlockSlots = 64;  // one bit per slot in a 64-bit mask

int Lowest(std::uint64_t mask) { return std::countr_zero(mask); }
int Highest(std::uint64_t mask) { return 63 - std::countl_zero(mask); }

// BusFreq of four adjacent slots.
__m128 KeysOf4(const TPllCandidate* slots) {
    const __m128 first = _mm_loadu_ps(reinterpret_cast<const float*>(slots));
    const __m128 second = _mm_loadu_ps(reinterpret_cast<const float*>(slots + 2));
    return _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
}

// The comparisons are written as the plain scans make them, !(x < pivot) and
// !(x > pivot), so that a NaN stops both scans there as well.
int NotBelow4(const TPllCandidate* slots, __m128 pivot) {
    return _mm_movemask_ps(_mm_cmpnlt_ps(KeysOf4(slots), pivot));
}
int NotAbove4(const TPllCandidate* slots, __m128 pivot) {
    return _mm_movemask_ps(_mm_cmpnlt_ps(pivot, KeysOf4(slots)));
}

constexpr std::array<std::uint8_t, 16> Reversed4{0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// Bit t: slot first + t is a left stopper (count <= 64).
std::uint64_t LeftStoppers(const TPllCandidate* first, int count, float pivot) {
    const __m128 p = _mm_set1_ps(pivot);
    std::uint64_t mask = 0;
    int t = 0;
    for (; t + 4 <= count; t += 4) mask |= std::uint64_t(NotBelow4(first + t, p)) << t;
    for (; t < count; ++t) mask |= std::uint64_t(!(first[t].BusFreq < pivot)) << t;
    return mask;
}

// Bit t: slot first + t is a right stopper (count <= 64).
std::uint64_t RightStoppers(const TPllCandidate* first, int count, float pivot) {
    const __m128 p = _mm_set1_ps(pivot);
    std::uint64_t mask = 0;
    int t = 0;
    for (; t + 4 <= count; t += 4) mask |= std::uint64_t(NotAbove4(first + t, p)) << t;
    for (; t < count; ++t) mask |= std::uint64_t(!(first[t].BusFreq > pivot)) << t;
    return mask;
}

// Bit t: slot last - t is a right stopper (count <= 64), so the lowest bit is the rightmost slot.
std::uint64_t RightStoppersFromRight(const TPllCandidate* last, int count, float pivot) {
    const __m128 p = _mm_set1_ps(pivot);
    std::uint64_t mask = 0;
    int t = 0;
    for (; t + 4 <= count; t += 4) mask |= std::uint64_t(Reversed4[NotAbove4(last - t - 3, p)]) << t;
    for (; t < count; ++t) mask |= std::uint64_t(!((last - t)->BusFreq > pivot)) << t;
    return mask;
}

// Both masks of the W slots from first, in a loop of fixed length.
template <int W>
void StoppersOf(const TPllCandidate* first, float pivot, std::uint64_t& left, std::uint64_t& right) {
    const __m128 p = _mm_set1_ps(pivot);
    left = 0;
    right = 0;
    for (int t = 0; t < W; t += 4) {
        const __m128 keys = KeysOf4(first + t);
        left |= std::uint64_t(_mm_movemask_ps(_mm_cmpnlt_ps(keys, p))) << t;
        right |= std::uint64_t(_mm_movemask_ps(_mm_cmpnlt_ps(p, keys))) << t;
    }
}

// The masks of slots i..i + count - 1, 0 < count <= W, from W readable slots
// around them, compared at once.
template <int W>
void StoppersAround(const TPllCandidate* table, std::int32_t i, int count, float pivot, TReadableSlots readable,
                    std::uint64_t& left, std::uint64_t& right) {
    const std::int32_t start = std::max(readable.Lo, std::min(i, readable.Hi - (W - 1)));
    StoppersOf<W>(table + start, pivot, left, right);
    const int shift = i - start;
    const std::uint64_t inWindow = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    left = (left >> shift) & inWindow;
    right = (right >> shift) & inWindow;
}

// The masks of slots i..i + count - 1 (count <= 64). A loop whose length
// followed count would mispredict its end in nearly every small partition, so
// where enough slots may be read, a fixed window of 16, 32 or 64 is compared.
void StoppersOfWindow(const TPllCandidate* table, std::int32_t i, int count, float pivot, TReadableSlots readable,
                      std::uint64_t& left, std::uint64_t& right) {
    const std::int32_t readableSlots = readable.Hi - readable.Lo + 1;
    if (count > 0 && readableSlots >= BlockSlots) {
        if (count <= 16) return StoppersAround<16>(table, i, count, pivot, readable, left, right);
        if (count <= 32) return StoppersAround<32>(table, i, count, pivot, readable, left, right);
        return StoppersAround<64>(table, i, count, pivot, readable, left, right);
    }
    left = LeftStoppers(table + i, count, pivot);
    right = RightStoppers(table + i, count, pivot);
}

// The rest of a partition once i and j are at most 64 slots apart: the plain
// loop resumed at (i, j), where every slot between the previous exchange and
// i (or j) is one that scan would pass over. Leaves i and j where it ends.
void FinishPartition(TPllCandidate* table, std::int32_t& i, std::int32_t& j, float pivot, TReadableSlots readable) {
    const int count = std::max(j - i + 1, 0);
    TPllCandidate* window = table + i;
    std::uint64_t left;
    std::uint64_t right;
    StoppersOfWindow(table, i, count, pivot, readable, left, right);
    int lastLeft = -1;
    int lastRight = -1;
    while (left && right && Lowest(left) < Highest(right)) {
        lastLeft = Lowest(left);
        lastRight = Highest(right);
        SwapSlots(window[lastLeft], window[lastRight]);
        left &= left - 1;
        right &= ~(std::uint64_t{1} << lastRight);
    }
    if (left && right && Lowest(left) == Highest(right)) {  // both scans stop at one slot equal to the pivot
        const std::int32_t middle = i + Lowest(left);
        i = middle + 1;
        j = middle - 1;
        return;
    }
    // Where the scans stop next: at the next stopper, or at the slot the last
    // exchange filled, or, with no stopper left in the window, beyond it.
    std::int32_t nextI = j + 1;
    if (left)
        nextI = i + (lastRight >= 0 ? std::min(Lowest(left), lastRight) : Lowest(left));
    else if (lastRight >= 0)
        nextI = i + lastRight;
    else
        while (table[nextI].BusFreq < pivot) ++nextI;
    std::int32_t nextJ = i - 1;
    if (right)
        nextJ = i + (lastLeft >= 0 ? std::max(Highest(right), lastLeft) : Highest(right));
    else if (lastLeft >= 0)
        nextJ = i + lastLeft;
    else
        while (table[nextJ].BusFreq > pivot) --nextJ;
    i = nextI;
    j = nextJ;
}

}  // namespace

void Partition(TPllCandidate* table, std::int32_t lo, std::int32_t hi, std::int32_t& i, std::int32_t& j,
               TReadableSlots readable) {
    const float pivot = table[lo + (hi - lo) / 2].BusFreq;
    std::int32_t unscannedLo = lo;
    std::int32_t unscannedHi = hi;
    std::uint64_t left = 0;   // stoppers not yet exchanged, bit t = slot leftBase + t
    std::uint64_t right = 0;  // bit t = slot rightBase - t
    std::int32_t leftBase = lo;
    std::int32_t rightBase = hi;
    if (hi - lo + 1 > BlockSlots) {
        // Blocks from both ends of the unscanned slots never overlap, so every
        // pair found here lies in the right order and is exchanged.
        while (unscannedLo <= unscannedHi) {
            const std::int32_t unscanned = unscannedHi - unscannedLo + 1;
            std::int32_t leftSlots = 0;
            std::int32_t rightSlots = 0;
            if (!left && !right) {
                leftSlots = std::min<std::int32_t>(BlockSlots, (unscanned + 1) / 2);
                rightSlots = std::min<std::int32_t>(BlockSlots, unscanned - leftSlots);
            } else if (!left) {
                leftSlots = std::min<std::int32_t>(BlockSlots, unscanned);
            } else {
                rightSlots = std::min<std::int32_t>(BlockSlots, unscanned);
            }
            if (!left) {
                leftBase = unscannedLo;
                left = LeftStoppers(table + leftBase, leftSlots, pivot);
                unscannedLo += leftSlots;
            }
            if (!right) {
                rightBase = unscannedHi;
                right = RightStoppersFromRight(table + rightBase, rightSlots, pivot);
                unscannedHi -= rightSlots;
            }
            for (; left && right; left &= left - 1, right &= right - 1)
                SwapSlots(table[leftBase + Lowest(left)], table[rightBase - Lowest(right)]);
        }
    }
    i = left ? leftBase + Lowest(left) : unscannedLo;
    j = right ? rightBase - Lowest(right) : unscannedHi;
    FinishPartition(table, i, j, pivot, readable);
}

}  // namespace karvon
