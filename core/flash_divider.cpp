#include "flash_divider.h"

#include <array>

#include "extended.h"
#include "messages.h"
#include "number_text.h"

namespace karvon {

namespace {

// Upper ends of the Karvon FDIV intervals: FDIV k holds KarvonBounds[k-1] < x <= KarvonBounds[k].
// Written as decimals on purpose: 1.05 * (k + 1) computed in binary would move the edges.
constexpr std::array<double, 48> KarvonBounds{
    1.6,   2.1,   3.2,   4.2,   5.25,  6.3,   7.35,  8.4,   9.45,  10.5,  11.55, 12.6,
    13.65, 14.7,  15.75, 16.8,  17.85, 18.9,  19.95, 21,    22.05, 23.1,  24.15, 25.2,
    26.25, 27.3,  28.35, 29.4,  30.45, 31.5,  32.55, 33.6,  34.65, 35.7,  36.75, 37.8,
    38.85, 39.9,  40.95, 42,    43.05, 44.1,  45.15, 46.2,  47.25, 48.3,  49.35, 50.4};

// Dorna: FDIV 0 for 1 < x <= 1.6, then FDIV k for DornaBounds[k] < x <= DornaBounds[k+1].
constexpr std::array<double, 33> DornaBounds{
    1,    1.6,  2.6,  3.6,  4.6,  5.6,  6.6,  7.6,  8.6,  9.6,  10.6, 11.6, 12.6, 13.6, 14.6, 15.6, 16.6,
    17.6, 18.6, 19.6, 20.6, 21.6, 22.6, 23.6, 24.6, 25.6, 26.6, 27.6, 28.6, 29.6, 30.6, 31.6, 32.6};

// Parts of the FDIV 2 interval whose flash clock x / 3 leaves 0.8..1.05 MHz.
struct TWarningRange {
    double Above;
    double UpTo;
};
constexpr std::array<TWarningRange, 2> KarvonWarningRanges{{{2.1, 2.4}, {3.15, 3.2}}};

// Index of the first bound at or above x, or bounds.size() when x lies above all.
// The float is widened to double exactly, so the comparison is exact.
template <std::size_t N>
std::size_t FirstBoundNotBelow(const std::array<double, N>& bounds, float x) {
    const double value = x;
    std::size_t k = 0;
    while (k < N && !(value <= bounds[k])) ++k;
    return k;
}

bool InWarningRange(float x) {
    const double value = x;
    for (const TWarningRange& range : KarvonWarningRanges)
        if (value > range.Above && value <= range.UpTo) return true;
    return false;
}

}  // namespace

TFlashDivider FlashDividerFromOsc(float fosc) {
    const std::size_t k = FirstBoundNotBelow(KarvonBounds, fosc);
    TFlashDivider result;
    result.Value = (k == 0 || k == KarvonBounds.size()) ? 0 : static_cast<std::uint8_t>(k);
    if (InWarningRange(fosc)) {
        result.Warning = true;
        result.FlashClock = StoreFloat(Widen(fosc) / Widen(result.Value + 1));
    }
    return result;
}

TFlashDivider FlashDividerFromBus(float busFreq) {
    const std::size_t k = FirstBoundNotBelow(DornaBounds, busFreq);
    TFlashDivider result;
    result.Value = (k == 0 || k == DornaBounds.size()) ? 0 : static_cast<std::uint8_t>(k - 1);
    return result;
}

TFlashDivider FlashDividerOf(TMcuFamily family, float fosc, float busFreq) {
    switch (family) {
        case mfDorna: return FlashDividerFromBus(busFreq);
        case mfKarvon: break;
    }
    return FlashDividerFromOsc(fosc);
}

std::string FdivWarningMessage(float flashClock) {
    return FdivWarningMessageFor(FormatFixed(flashClock, ResultFormat));
}

}  // namespace karvon
