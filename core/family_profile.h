#pragma once
// Everything that differs between the two PLL families, in one place.

#include <cstdint>

namespace karvon {

enum TMcuFamily : std::uint8_t { mfKarvon = 0, mfDorna = 1 };

// The limits of one family. Frequencies in MHz, all bounds inclusive.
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

// SYNR runs 0..SynrMax for both families; its two upper bits hold the VCO range.
inline constexpr int SynrMax = 127;

// PostDivMax is the same for both families and InstallProfile never copies it:
// the calculator keeps the value it starts with. Changing it here for one
// family alone would change nothing once a profile is installed; a family that
// needs another POSTDIV range needs InstallProfile changed as well.
inline constexpr std::uint8_t SharedPostDivMax = 31;

inline constexpr TFamilyProfile KarvonProfile{.OscMin = 2.0f,
                                              .OscMax = 50.0f,
                                              .BusMin = 0.5f,
                                              .BusMax = 50.0f,
                                              .VcoMin = 32.0f,
                                              .VcoMax = 120.0f,
                                              .RefMin = 1.0f,
                                              .RefMax = 40.0f,
                                              .RefDvMax = 63,
                                              .PostDivMax = SharedPostDivMax,
                                              .Family = mfKarvon};

inline constexpr TFamilyProfile DornaProfile{.OscMin = 4.0f,
                                             .OscMax = 16.0f,
                                             .BusMin = 0.5f,
                                             .BusMax = 32.0f,
                                             .VcoMin = 32.0f,
                                             .VcoMax = 64.0f,
                                             .RefMin = 1.0f,
                                             .RefMax = 40.0f,
                                             .RefDvMax = 15,
                                             .PostDivMax = SharedPostDivMax,
                                             .Family = mfDorna};

static_assert(KarvonProfile.PostDivMax == SharedPostDivMax && DornaProfile.PostDivMax == SharedPostDivMax,
              "InstallProfile leaves PostDivMax as it starts: a family's own value would never take effect");

inline constexpr const TFamilyProfile& ProfileOf(TMcuFamily family) {
    return family == mfDorna ? DornaProfile : KarvonProfile;
}

inline constexpr const char* FamilyName(TMcuFamily family) {
    switch (family) {
        case mfDorna: return "Dorna";
        case mfKarvon: break;
    }
    return "Karvon";
}

// What the VCO frequency is divided by to give the bus frequency:
// Karvon 2 for POSTDIV 0, else 4 x POSTDIV; Dorna 2 x (POSTDIV + 1).
inline constexpr int BusDivisor(TMcuFamily family, int postdiv) {
    if (family == mfDorna) return 2 * (postdiv + 1);
    return postdiv == 0 ? 2 : 4 * postdiv;
}

}  // namespace karvon
