#pragma once

#include <cstdint>

namespace karvon {

// One setting of the three PLL dividers and the bus frequency (MHz) it gives.
struct TPllCandidate {
    std::uint8_t Synr;
    std::uint8_t Refdv;
    std::uint8_t Postdiv;
    float BusFreq;

    bool operator==(const TPllCandidate&) const = default;
};

inline constexpr TPllCandidate ZeroSlot{0, 0, 0, 0.0f};

}  // namespace karvon
