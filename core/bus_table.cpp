#include "bus_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "decimal_separator.h"
#include "fast_fixed_text.h"
#include "helper_thread.h"
#include "number_text.h"

namespace karvon {

namespace {

constexpr int TieBreakPasses = 1000;
constexpr int SynrValues = 256;

// Slots move whole, padding included: one 8-byte copy instead of one per field.
std::uint64_t SlotBits(const TPllCandidate& slot) {
    std::uint64_t bits;
    std::memcpy(&bits, &slot, sizeof bits);
    return bits;
}

void SetSlotBits(TPllCandidate& slot, std::uint64_t bits) { std::memcpy(&slot, &bits, sizeof bits); }

// What one pass over slots 0..last finds: the runs, numbered in RunOfSlot and
// RunStarts (up to one past the last run, which holds last + 1), the longest
// one, and where each SYNR starts in a stable sort of all slots by SYNR.
struct TRunCensus {
    std::int32_t Runs = 1;
    std::int32_t Longest = 1;
    std::array<std::int32_t, SynrValues> SynrStarts{};
};

// Written without a branch on the data, as run ends follow no pattern.
TRunCensus TakeRunCensus(const TPllCandidate* table, std::int32_t last, TRunOrderRoom& room) {
    TRunCensus census;
    std::int32_t* runOfSlot = room.RunOfSlot.get();
    std::int32_t* runStarts = room.RunStarts.get();
    runOfSlot[0] = 0;
    runStarts[0] = 0;
    runStarts[1] = 1;
    ++census.SynrStarts[table[0].Synr];
    std::int32_t runStart = 0;
    for (std::int32_t k = 1; k <= last; ++k) {
        const bool newRun = table[k].BusFreq != table[k - 1].BusFreq;
        census.Runs += newRun ? 1 : 0;
        runStart = newRun ? k : runStart;
        census.Longest = std::max(census.Longest, k - runStart + 1);
        runOfSlot[k] = census.Runs - 1;
        runStarts[census.Runs] = k + 1;  // the start of the next run, should one begin at k + 1
        ++census.SynrStarts[table[k].Synr];
    }
    std::int32_t placed = 0;
    for (std::int32_t& start : census.SynrStarts) placed += std::exchange(start, placed);
    return census;
}

// Once there are at least as many passes as a run has slots less one, the
// passes leave it in the order of a stable sort by SYNR. Here every run is
// sorted so at once, by two stable counting sorts: all slots by SYNR into
// SortedSlots, then back to their runs in that order. Afterwards
// RunStarts[run] holds the start of the next run.
void OrderRunsBySynr(TPllCandidate* table, std::int32_t last, std::array<std::int32_t, SynrValues> synrStarts,
                     TRunOrderRoom& room) {
    TPllCandidate* sortedSlots = room.SortedSlots.get();
    std::int32_t* sortedRuns = room.SortedRuns.get();
    const std::int32_t* runOfSlot = room.RunOfSlot.get();
    for (std::int32_t k = 0; k <= last; ++k) {
        const std::int32_t place = synrStarts[table[k].Synr]++;
        SetSlotBits(sortedSlots[place], SlotBits(table[k]));
        sortedRuns[place] = runOfSlot[k];
    }
    std::int32_t* runStarts = room.RunStarts.get();
    for (std::int32_t k = 0; k <= last; ++k) SetSlotBits(table[runStarts[sortedRuns[k]]++], SlotBits(sortedSlots[k]));
}

// The passes as written, for a table with a run too long for them to finish;
// they stop early at a pass without exchange, after which none would change anything.
void TieBreakByPasses(TPllCandidate* table, std::int32_t last) {
    for (int pass = 0; pass < TieBreakPasses; ++pass) {
        bool exchanged = false;
        for (std::int32_t k = 0; k < last; ++k) {
            if (table[k].BusFreq == table[k + 1].BusFreq && table[k + 1].Synr < table[k].Synr) {
                std::swap(table[k], table[k + 1]);
                exchanged = true;
            }
        }
        if (!exchanged) return;
    }
}

}  // namespace

void BuildBusTable(TCalculatorState& state) {
    TPllCandidate* table = state.CandidateTable.get();
    const std::int32_t last = state.CandidateCount;  // the sorted range is 0..CandidateCount
    TRunOrderRoom& room = state.RunOrderRoom;
    const TRunCensus census = TakeRunCensus(table, last, room);
    const std::int32_t runs = census.Runs;

    // The first slot of every run but the one of slot 0 (the zero slot) becomes an entry.
    const std::int32_t* entryStarts = room.RunStarts.get() + 1;
    if (census.Longest - 1 <= TieBreakPasses) {
        OrderRunsBySynr(table, last, census.SynrStarts, room);
        entryStarts = room.RunStarts.get();
    } else {
        TieBreakByPasses(table, last);
    }
    TPllCandidate* entries = state.BusTable.get();
    for (std::int32_t entry = 0; entry + 1 < runs; ++entry) SetSlotBits(entries[entry], SlotBits(table[entryStarts[entry]]));
    state.BusCount = runs - 1;
}

std::string BusListText(float busFreq) { return FormatFixed(busFreq, 6, "0.00000"); }

namespace {

// Below this many entries, handing half of the texts to the helper costs more than it saves.
constexpr std::int32_t SharedTextEntries = 2048;

struct TTextWork {
    const TPllCandidate* Entries;
    std::string* Texts;
    char Separator;
};

void WriteTexts(void* context, std::int32_t first, std::int32_t last) {
    const auto& work = *static_cast<const TTextWork*>(context);
    for (std::int32_t k = first; k <= last; ++k) {
        const float busFreq = work.Entries[k].BusFreq;
        std::string& text = work.Texts[k];
        if (!WriteBusListText(busFreq, work.Separator, text)) text = FormatFixed(busFreq, 6, "0.00000", work.Separator);
    }
}

}  // namespace

void FillBusListTexts(const TCalculatorState& state, std::vector<std::string>& texts) {
    const std::int32_t count = state.BusCount;
    texts.resize(static_cast<std::size_t>(count));
    TTextWork work{state.BusTable.get(), texts.data(), DecimalSeparator()};
    THelperJob job(WriteTexts, &work, count >= SharedTextEntries);
    // Each text is a string of its own, so the two halves can be written at once.
    const std::int32_t half = count / 2;
    job.Hand({half, count - 1});
    WriteTexts(&work, 0, half - 1);
    job.Finish();
}

std::vector<std::string> BusListTexts(const TCalculatorState& state) {
    std::vector<std::string> texts;
    FillBusListTexts(state, texts);
    return texts;
}

}  // namespace karvon
