#include "calculator_state.h"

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

TCalculatorState& CalculatorState() {
    static TCalculatorState state;
    return state;
}

}  // namespace karvon
