#pragma once
// Slots move whole, padding included: one 8-byte move instead of one per field.

#include <cstdint>
#include <cstring>

#include "pll_candidate.h"

namespace karvon {

static_assert(sizeof(TPllCandidate) == 8, "a slot moves as one 64-bit word");

inline std::uint64_t SlotBits(const TPllCandidate& slot) {
    std::uint64_t bits;
    std::memcpy(&bits, &slot, sizeof bits);
    return bits;
}

inline void SetSlotBits(TPllCandidate& slot, std::uint64_t bits) { std::memcpy(&slot, &bits, sizeof bits); }

inline void SwapSlots(TPllCandidate& a, TPllCandidate& b) {
    const std::uint64_t x = SlotBits(a);
    SetSlotBits(a, SlotBits(b));
    SetSlotBits(b, x);
}

}  // namespace karvon
