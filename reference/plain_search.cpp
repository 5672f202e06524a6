/*
 * Tries the divider settings in nested loops and appends those whose frequencies lie within the
 * profile's limits. Each result is rounded to float before it is tested or used further, so the
 * steps cannot be merged without changing bits. Settings are appended with the post-divider
 * falling, an order that the unstable sort afterwards depends on for ties.
 */
#include "reference/plain_choice.h"
#include "core/extended.h"

namespace karvon::reference {

namespace {

// Inclusive bounds; written so that a NaN is never within them.
bool Within(float value, float low, float high) { return value >= low && value <= high; }

void Append(TCalculatorState& state, int synr, int refdv, int postdiv, float bus) {
    state.CandidateTable[state.CandidateCount] = TPllCandidate{
        static_cast<std::uint8_t>(synr), static_cast<std::uint8_t>(refdv), static_cast<std::uint8_t>(postdiv), bus};
    ++state.CandidateCount;
}

// Dorna's 1 MHz internal reference: REFDV is 0 and no reference limit applies.
void SearchInternalReference(TCalculatorState& state) {
    const TFamilyProfile& profile = state.ActiveProfile;
    const Extended twiceFosc = 2.0L * Widen(state.Fosc);
    for (int s = 0; s <= SynrMax; ++s) {
        for (int p = profile.PostDivMax; p >= 0; --p) {
            const float vco = StoreFloat(twiceFosc * Widen(s + 1));
            // The VCO does not depend on p, so one miss ends this p loop; a bus miss only skips to
            // the next p.
            if (!Within(vco, profile.VcoMin, profile.VcoMax)) break;
            const float bus = StoreFloat(Widen(vco) / Widen(2 * (p + 1)));
            if (!Within(bus, profile.BusMin, profile.BusMax)) continue;
            Append(state, s, 0, p, bus);
        }
    }
}

// With a VCO of 96, p = 0 gives 48 for either family, but p = 2 gives 96 / 6 = 16 for Dorna and 96
// / 8 = 12 otherwise.
float BusFrequency(TMcuFamily family, float vco, int p) {
    if (family == mfDorna) return StoreFloat(Widen(vco) / Widen(2 * (p + 1)));
    if (p == 0) return StoreFloat(Widen(vco) * 0.5L);
    return StoreFloat(Widen(vco) / Widen(4 * p));
}

void SearchGeneral(TCalculatorState& state) {
    const TFamilyProfile& profile = state.ActiveProfile;
    const Extended twiceFosc = 2.0L * Widen(state.Fosc);
    for (int s = 0; s <= SynrMax; ++s) {
        for (int r = 0; r <= profile.RefDvMax; ++r) {
            for (int p = profile.PostDivMax; p >= 0; --p) {
                // Fosc 16 with s = 3 and r = 1 gives q = 2, a VCO of 64 and a reference of 8.
                const Extended q = Widen(s + 1) / Widen(r + 1);
                const float vco = StoreFloat(q * twiceFosc);
                if (!Within(vco, profile.VcoMin, profile.VcoMax)) break;
                const float ref = StoreFloat(Widen(state.Fosc) / Widen(r + 1));
                if (!Within(ref, profile.RefMin, profile.RefMax)) break;
                const float bus = BusFrequency(profile.Family, vco, p);
                if (!Within(bus, profile.BusMin, profile.BusMax)) continue;
                Append(state, s, r, p, bus);
            }
        }
    }
}

}  // namespace

// In peiMode a family other than Dorna gets no candidates. The count is not reset here, so the
// caller must clear the tables first.
void SearchCandidatesPlain(TCalculatorState& state, bool peiMode) {
    if (!peiMode) {
        SearchGeneral(state);
    } else if (state.ActiveProfile.Family == mfDorna) {
        SearchInternalReference(state);
    }
}

}  // namespace karvon::reference
