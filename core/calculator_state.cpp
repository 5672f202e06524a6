#include "calculator_state.h"

#include <algorithm>

namespace karvon {

TCalculatorState::TCalculatorState()
    : CandidateTable(new TPllCandidate[TableCapacity]()), BusTable(new TPllCandidate[TableCapacity]()) {}

void InstallProfile(TCalculatorState& state, const TFamilyProfile& profile) {
    TFamilyProfile& active = state.ActiveProfile;
    active.OscMin = profile.OscMin;
    active.OscMax = profile.OscMax;
    active.BusMin = profile.BusMin;
    active.BusMax = profile.BusMax;
    active.VcoMin = profile.VcoMin;
    active.VcoMax = profile.VcoMax;
    active.RefMin = profile.RefMin;
    active.RefMax = profile.RefMax;
    active.RefDvMax = profile.RefDvMax;
    active.Family = profile.Family;
}

void ZeroWrittenSlots(TCalculatorState& state) {
    const std::int32_t candidateSlots = std::min(state.CandidateCount + 1, TableCapacity);
    std::fill_n(state.CandidateTable.get(), candidateSlots, ZeroSlot);
    std::fill_n(state.BusTable.get(), state.BusCount, ZeroSlot);
    state.CandidateCount = 0;
    state.BusCount = 0;
}

TCalculatorState& CalculatorState() {
    static TCalculatorState state;
    return state;
}

}  // namespace karvon
