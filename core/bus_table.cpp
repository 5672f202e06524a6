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

// Numbers the runs of slots 0..last: RunOfSlot for every slot, and RunStarts
// up to one past the last run, which holds last + 1. Returns the run count.
// Written without a branch on the data, as run ends follow no pattern.
std::int32_t NumberRuns(const TPllCandidate* table, std::int32_t last, TRunOrderRoom& room) {
    std::int32_t* runOfSlot = room.RunOfSlot.get();
    std::int32_t* runStarts = room.RunStarts.get();
    std::int32_t runs = 1;
    runOfSlot[0] = 0;
    runStarts[0] = 0;
    runStarts[1] = 1;
    for (std::int32_t k = 1; k <= last; ++k) {
        runs += table[k].BusFreq != table[k - 1].BusFreq ? 1 : 0;
        runOfSlot[k] = runs - 1;
        runStarts[runs] = k + 1;  // the start of the next run, should one begin at k + 1
    }
    return runs;
}

std::int32_t LongestRun(const std::int32_t* runStarts, std::int32_t runs) {
    std::int32_t longest = 0;
    for (std::int32_t run = 0; run < runs; ++run) longest = std::max(longest, runStarts[run + 1] - runStarts[run]);
    return longest;
}

// Once there are at least as many passes as a run has slots less one, the
// passes leave it in the order of a stable sort by SYNR. Here every run is
// sorted so at once, by two stable counting sorts: all slots by SYNR into
// SortedSlots, then back to their runs in that order. Afterwards
// RunStarts[run] holds the start of the next run.
void OrderRunsBySynr(TPllCandidate* table, std::int32_t last, TRunOrderRoom& room) {
    std::array<std::int32_t, SynrValues> synrStarts{};
    for (std::int32_t k = 0; k <= last; ++k) ++synrStarts[table[k].Synr];
    std::int32_t placed = 0;
    for (std::int32_t& start : synrStarts) placed += std::exchange(start, placed);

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
    const std::int32_t runs = NumberRuns(table, last, room);

    // The first slot of every run but the one of slot 0 (the zero slot) becomes an entry.
    const std::int32_t* entryStarts = room.RunStarts.get() + 1;
    if (LongestRun(room.RunStarts.get(), runs) - 1 <= TieBreakPasses) {
        OrderRunsBySynr(table, last, room);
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
