#pragma once

#include <cstdint>
#include <memory>

#include "family_profile.h"
#include "pll_candidate.h"
#include "settings_memo.h"

namespace karvon {

inline constexpr std::int32_t TableCapacity = 524288;  // 2^19 slots per table

struct TFreeTable {
    void operator()(void* table) const;
};
// A table of TableCapacity zero slots. Its memory comes zeroed from the system
// and takes room only where a choice has written, as no choice writes it whole.
using TSlotTable = std::unique_ptr<TPllCandidate[], TFreeTable>;
using TIndexTable = std::unique_ptr<std::int32_t[], TFreeTable>;

// Working room of BuildBusTable, allocated with the tables so that a choice
// allocates nothing. What it holds means nothing between calls.
struct TWorkRoom {
    TWorkRoom();

    TIndexTable RunOfSlot;   // per slot of CandidateTable
    TIndexTable SortedRuns;  // per slot of ScratchSlots: the run it came from
    TIndexTable RunStarts;   // TableCapacity + 1 entries
    TSlotTable ScratchSlots;
};

// The calculator's shared state. The program uses the single instance of
// CalculatorState(); tests make fresh ones. Both tables are allocated once,
// here, and never during a calculation.
struct TCalculatorState {
    TCalculatorState();

    TFamilyProfile ActiveProfile = KarvonProfile;
    float Fosc = 0.0f;
    float Fvco = 0.0f;
    float Fref = 0.0f;
    std::uint8_t FdivValue = 0;
    std::uint8_t IntegerOscOnly = 1;

    // Slots past CandidateCount and from BusCount on are always zero slots:
    // a choice writes CandidateTable 0..CandidateCount (the sort takes in the
    // zero slot after the candidates) and BusTable below BusCount, nothing else.
    TSlotTable CandidateTable;
    TSlotTable BusTable;
    std::int32_t CandidateCount = 0;
    std::int32_t BusCount = 0;

    TWorkRoom WorkRoom;
    TSettingsMemo SettingsMemo;  // ComputeRegisterSettings's, for the current Fosc

    // How a choice fills both tables: null for the fast forms of core/; the
    // tests that run the same checks over the plain forms set those of reference/.
    void (*FillTables)(TCalculatorState& state, bool peiMode) = nullptr;
};

// Zeroes the slots the last choice wrote and both counts, which leaves both
// tables zero over their whole length without writing all of it.
void ZeroWrittenSlots(TCalculatorState& state);

// After a choice that followed one with the given counts: zeroes the slots
// that the earlier one wrote and this one did not write again, candidate
// slots past CandidateCount and bus slots from BusCount on. Both tables are
// then as if they had been zeroed whole before this choice.
void ZeroSlotsLeftFrom(TCalculatorState& state, std::int32_t earlierCandidates, std::int32_t earlierBuses);

// Copies every field but PostDivMax, which keeps SharedPostDivMax (see family_profile.h).
void InstallProfile(TCalculatorState& state, const TFamilyProfile& profile);

TCalculatorState& CalculatorState();

}  // namespace karvon
