// Plain form: SortCandidatesPlain in reference/plain_choice.cpp, which the
// order tables below repeat at compile time on every order of ranks.

#include "leaf_order.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "slot_bits.h"

namespace karvon {

namespace {

constexpr int Power(int base, int exponent) { return exponent == 0 ? 1 : base * Power(base, exponent - 1); }

// The plain sort, used only to fill the leaf tables.
constexpr void PlainSort(int* key, int* slot, int lo, int hi) {
    int i = lo;
    int j = hi;
    const int pivot = key[lo + (hi - lo) / 2];
    do {
        while (key[i] < pivot) ++i;
        while (key[j] > pivot) --j;
        if (i <= j) {
            std::swap(key[i], key[j]);
            std::swap(slot[i], slot[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) PlainSort(key, slot, lo, j);
    if (i < hi) PlainSort(key, slot, i, hi);
}

// For N slots, indexed by the rank of every slot (how many slots hold a smaller
// key, digit k of a base-N number for slot k): the slot that ends at each place,
// three bits per place. The ranks fix every comparison the sort makes.
template <int N>
constexpr std::array<std::uint16_t, Power(N, N)> MakeLeafTable() {
    std::array<std::uint16_t, Power(N, N)> table{};
    for (int code = 0; code < Power(N, N); ++code) {
        int key[N]{};
        int slot[N]{};
        for (int k = 0, rest = code; k < N; ++k, rest /= N) {
            key[k] = rest % N;
            slot[k] = k;
        }
        PlainSort(key, slot, 0, N - 1);
        unsigned places = 0;
        for (int k = 0; k < N; ++k) places |= static_cast<unsigned>(slot[k]) << (3 * k);
        table[code] = static_cast<std::uint16_t>(places);
    }
    return table;
}

constexpr auto Leaf3 = MakeLeafTable<3>();
constexpr auto Leaf4 = MakeLeafTable<4>();
constexpr auto Leaf5 = MakeLeafTable<5>();

// A NaN has no rank; such a range is partitioned instead.
template <int N>
bool SortLeaf(TPllCandidate* first, const std::array<std::uint16_t, Power(N, N)>& leafTable) {
    float key[N];
    std::uint64_t slot[N];
    for (int k = 0; k < N; ++k) {
        key[k] = first[k].BusFreq;
        std::memcpy(&slot[k], &first[k], sizeof slot[k]);
    }
    int code = 0;
    bool ranked = true;
    for (int k = N - 1; k >= 0; --k) {
        int rank = 0;
        for (int other = 0; other < N; ++other) rank += key[other] < key[k];
        code = code * N + rank;
        ranked &= key[k] == key[k];
    }
    if (!ranked) return false;
    const unsigned places = leafTable[static_cast<std::size_t>(code)];
    for (int k = 0; k < N; ++k) std::memcpy(&first[k], &slot[(places >> (3 * k)) & 7u], sizeof slot[k]);
    return true;
}

}  // namespace

bool SortLeafRange(TPllCandidate* first, std::int32_t count) {
    switch (count) {
        case 2:  // the plain loop exchanges two slots unless the second is above the first
            if (!(first[1].BusFreq > first[0].BusFreq)) SwapSlots(first[0], first[1]);
            return true;
        case 3: return SortLeaf<3>(first, Leaf3);
        case 4: return SortLeaf<4>(first, Leaf4);
        case 5: return SortLeaf<5>(first, Leaf5);
        default: return false;
    }
}

}  // namespace karvon
