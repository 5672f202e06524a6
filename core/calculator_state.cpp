#include "calculator_state.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace karvon {

namespace {

// calloc gives zero slots: all-zero bytes are a zero slot, and a table that
// large comes as fresh pages from the system, not written until used.
TSlotTable ZeroSlotTable() {
    auto* table = static_cast<TPllCandidate*>(std::calloc(TableCapacity, sizeof(TPllCandidate)));
    if (table == nullptr) throw std::bad_alloc();
    return TSlotTable(table);
}

}  // namespace

void TFreeSlotTable::operator()(TPllCandidate* table) const { std::free(table); }

TCalculatorState::TCalculatorState() : CandidateTable(ZeroSlotTable()), BusTable(ZeroSlotTable()) {}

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
