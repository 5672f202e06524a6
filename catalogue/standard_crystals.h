#pragma once

#include <array>
#include <cstddef>

namespace karvon {

inline constexpr std::size_t StandardCrystalSlots = 363;

// Standard oscillator frequencies in MHz, in list order; the last slot holds 0.0.
extern const std::array<float, StandardCrystalSlots> StandardCrystals;

}  // namespace karvon
