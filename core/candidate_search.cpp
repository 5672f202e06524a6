// Plain form: SearchCandidatesPlain in reference/plain_search.cpp.

#include "candidate_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "extended.h"

namespace karvon {

namespace {

constexpr int PostDivValues = 256;

// Inclusive bounds; written so that a NaN is never within them.
bool Within(float value, float low, float high) { return value >= low && value <= high; }

// A slot as its 8 bytes, padding zero, so that it is stored in one move.
std::uint64_t SlotBits(int synr, int refdv, int postdiv, float bus) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(bus)} << 32 | std::uint64_t(postdiv & 0xFF) << 16 |
           std::uint64_t(refdv & 0xFF) << 8 | std::uint64_t(synr & 0xFF);
}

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
            if (!Within(vco, profile.VcoMin, profile.VcoMax)) break;
            const float bus = StoreFloat(Widen(vco) / Widen(2 * (p + 1)));
            if (!Within(bus, profile.BusMin, profile.BusMax)) continue;
            Append(state, s, 0, p, bus);
        }
    }
}

// The bus frequency is the 32-bit Vco divided by BusDivisor, a whole number
// below 2^24, rounded in extended precision and then to 32 bits. Rounding a quotient of
// two 24-bit numbers first to 64 bits and then to 24 gives the correctly
// rounded quotient, since 64 >= 2 x 24 + 2; so does one float division.
std::array<float, PostDivValues> BusDivisors(TMcuFamily family) {
    std::array<float, PostDivValues> divisors{};
    for (int p = 0; p < PostDivValues; ++p)
        divisors[static_cast<std::size_t>(p)] = static_cast<float>(BusDivisor(family, p));
    return divisors;
}

// Indexed by TMcuFamily.
const std::array<std::array<float, PostDivValues>, 2> FamilyBusDivisors{BusDivisors(mfKarvon), BusDivisors(mfDorna)};

// Every POSTDIV of one (SYNR, REFDV) pair whose Vco and Ref passed. Each slot
// is written at CandidateCount and kept only when its bus frequency passes,
// so a slot that fails is overwritten by the next one or, after the last,
// becomes the zero slot that follows the candidates.
void AppendPostDivs(TCalculatorState& state, int s, int r, float vco) {
    const TFamilyProfile& profile = state.ActiveProfile;
    const std::array<float, PostDivValues>& divisors = FamilyBusDivisors[profile.Family];
    std::array<float, PostDivValues> buses;
    for (int p = 0; p <= profile.PostDivMax; ++p)
        buses[static_cast<std::size_t>(p)] = vco / divisors[static_cast<std::size_t>(p)];
    TPllCandidate* table = state.CandidateTable.get();
    std::int32_t count = state.CandidateCount;
    for (int p = profile.PostDivMax; p >= 0; --p) {
        const float bus = buses[static_cast<std::size_t>(p)];
        const std::uint64_t bits = SlotBits(s, r, p, bus);
        std::memcpy(&table[count], &bits, sizeof bits);
        count += Within(bus, profile.BusMin, profile.BusMax) ? 1 : 0;
    }
    state.CandidateCount = count;
}

// The REFDV values First..Last; none when First > Last.
struct TDivisorRange {
    int First;
    int Last;
};

// Vco and Ref are the exact quotients 2 Fosc (s + 1) / (r + 1) and Fosc / (r + 1)
// within a relative 2^-23 (three roundings, to 64, 64 and 24 bits). A REFDV
// that would need more than Slack to bring either within its limits fails
// for certain and is not tried; every other one is tried exactly.
constexpr double Slack = 1e-6;

TDivisorRange Intersect(TDivisorRange a, TDivisorRange b) { return {std::max(a.First, b.First), std::min(a.Last, b.Last)}; }

// The REFDV values whose divisor r + 1 can bring numerator / (r + 1) within low..high.
TDivisorRange DivisorsReaching(double numerator, double low, double high, int refDvMax) {
    const double divisors = static_cast<double>(refDvMax) + 1.0;
    const double lowest = std::clamp(std::ceil(numerator * (1.0 - Slack) / high), 1.0, divisors + 1.0);
    const double highest = std::clamp(std::floor(numerator * (1.0 + Slack) / low), 0.0, divisors);
    return {static_cast<int>(lowest) - 1, static_cast<int>(highest) - 1};
}

// The relative bound holds for results in the normal range, so the REFDV loop
// is narrowed only for a finite positive oscillator and normal finite limits.
// Otherwise every REFDV is tried.
bool CanNarrow(const TFamilyProfile& profile, float fosc) {
    const auto normal = [](float value) {
        return std::isfinite(value) && value >= std::numeric_limits<float>::min();
    };
    return std::isfinite(fosc) && fosc > 0.0f && normal(profile.VcoMin) && normal(profile.VcoMax) &&
           normal(profile.RefMin) && normal(profile.RefMax);
}

void SearchGeneral(TCalculatorState& state) {
    const TFamilyProfile& profile = state.ActiveProfile;
    const Extended twiceFosc = 2.0L * Widen(state.Fosc);
    const bool narrow = CanNarrow(profile, state.Fosc);
    const TDivisorRange allRefdv{0, profile.RefDvMax};
    const TDivisorRange refLimited =
        narrow ? DivisorsReaching(state.Fosc, profile.RefMin, profile.RefMax, profile.RefDvMax) : allRefdv;
    for (int s = 0; s <= SynrMax; ++s) {
        const TDivisorRange tried =
            narrow ? Intersect(refLimited, DivisorsReaching(2.0 * state.Fosc * (s + 1), profile.VcoMin,
                                                            profile.VcoMax, profile.RefDvMax))
                   : allRefdv;
        for (int r = tried.First; r <= tried.Last; ++r) {
            const Extended q = Widen(s + 1) / Widen(r + 1);
            const float vco = StoreFloat(q * twiceFosc);
            if (!Within(vco, profile.VcoMin, profile.VcoMax)) continue;
            const float ref = StoreFloat(Widen(state.Fosc) / Widen(r + 1));
            if (!Within(ref, profile.RefMin, profile.RefMax)) continue;
            AppendPostDivs(state, s, r, vco);
        }
    }
}

}  // namespace

void SearchCandidates(TCalculatorState& state, bool peiMode) {
    if (!peiMode) {
        SearchGeneral(state);
    } else if (state.ActiveProfile.Family == mfDorna) {
        SearchInternalReference(state);
    }
    state.CandidateTable[state.CandidateCount] = ZeroSlot;  // also where the general search wrote a slot it did not keep
}

}  // namespace karvon
