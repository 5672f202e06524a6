/*
 * Allocates the calculator's tables zeroed and keeps them zero past what the last choice wrote.
 * The counts in the state mark how far that is, so a reset costs only as much as was written. A
 * caller that refills the tables saves the old counts first and passes them to ZeroSlotsLeftFrom
 * once the new ones are set.
 */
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

// Matches the calloc in ZeroTable; the default delete[] would not.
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
    // Saved before the reset, since ZeroSlotsLeftFrom takes the counts in state as the newer
    // choice's. It starts at CandidateCount + 1, so slot 0 is cleared separately.
    const std::int32_t earlierCandidates = state.CandidateCount;
    const std::int32_t earlierBuses = state.BusCount;
    state.CandidateCount = 0;
    state.BusCount = 0;
    state.CandidateTable[0] = ZeroSlot;
    ZeroSlotsLeftFrom(state, earlierCandidates, earlierBuses);
}

// Plain form: ZeroWholeTables in reference/plain_choice.cpp.
void ZeroSlotsLeftFrom(TCalculatorState& state, std::int32_t earlierCandidates, std::int32_t earlierBuses) {
    // The earlier choice wrote candidate slots 0..earlierCandidates; this one 0..CandidateCount.
    const std::int32_t candidateEnd = std::min(earlierCandidates + 1, TableCapacity);
    // With 5 candidates earlier and 2 now, candidateEnd is 6 and slots 3..5 are cleared.
    if (state.CandidateCount + 1 < candidateEnd)
        std::fill(state.CandidateTable.get() + state.CandidateCount + 1, state.CandidateTable.get() + candidateEnd, ZeroSlot);
    // Bus entries have no zero slot after them, so clearing starts at BusCount itself.
    if (state.BusCount < earlierBuses)
        std::fill(state.BusTable.get() + state.BusCount, state.BusTable.get() + earlierBuses, ZeroSlot);
}

TCalculatorState& CalculatorState() {
    static TCalculatorState state;
    return state;
}

}  // namespace karvon
