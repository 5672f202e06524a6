#include "calculator_state.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace karvon {

namespace {

// calloc gives zero slots: all-zero bytes are a zero slot, and a table that
// large comes as fresh pages from the system, not written until used.
template <typename T>
std::unique_ptr<T[], TFreeTable> ZeroTable(std::size_t count) {
    auto* table = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (table == nullptr) throw std::bad_alloc();
    return std::unique_ptr<T[], TFreeTable>(table);
}

}  // namespace

void TFreeTable::operator()(void* table) const { std::free(table); }

TWorkRoom::TWorkRoom()
    : RunOfSlot(ZeroTable<std::int32_t>(TableCapacity)),
      SortedRuns(ZeroTable<std::int32_t>(TableCapacity)),
      RunStarts(ZeroTable<std::int32_t>(TableCapacity + 1)),
      ScratchSlots(ZeroTable<TPllCandidate>(TableCapacity)) {}

TCalculatorState::TCalculatorState()
    : CandidateTable(ZeroTable<TPllCandidate>(TableCapacity)), BusTable(ZeroTable<TPllCandidate>(TableCapacity)) {}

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
