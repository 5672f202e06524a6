#pragma once

#include <cstdint>

namespace karvon {

enum TMcuFamily : std::uint8_t { mfKarvon = 0, mfDorna = 1 };

// Everything that differs between the two PLL families. Frequencies in MHz.
struct TFamilyProfile {
    float OscMin;
    float OscMax;
    float BusMin;
    float BusMax;
    float VcoMin;
    float VcoMax;
    float RefMin;
    float RefMax;
    std::uint8_t RefDvMax;
    std::uint8_t PostDivMax;
    TMcuFamily Family;

    bool operator==(const TFamilyProfile&) const = default;
};

inline constexpr TFamilyProfile KarvonProfile{
    2.0f, 50.0f, 0.5f, 50.0f, 32.0f, 120.0f, 1.0f, 40.0f, 63, 31, mfKarvon};

inline constexpr TFamilyProfile DornaProfile{
    4.0f, 16.0f, 0.5f, 32.0f, 32.0f, 64.0f, 1.0f, 40.0f, 15, 31, mfDorna};

inline const char* FamilyName(TMcuFamily family) { return family == mfDorna ? "Dorna" : "Karvon"; }

}  // namespace karvon
