// Plain form: BuildBusTableAllPasses in reference/plain_choice.cpp.

#include "bus_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "helper_thread.h"
#include "slot_bits.h"

namespace karvon {

namespace {

constexpr int TieBreakPasses = 1000;
constexpr int SynrValues = 256;

// A stretch of the sorted range that begins and ends with whole runs, so that
// its runs are ordered without regard to any other slot.
struct TRunSpan {
    std::int32_t First;
    std::int32_t Last;
    std::int32_t* RunStarts;  // the span's own part of the room's RunStarts
    std::int32_t Runs = 0;
    bool RunStartsMoved = false;  // RunStarts[run] holds the start of the next run
};

// Numbers the runs of the span from 0: RunOfSlot for every slot, and
// RunStarts up to one past the last run, which holds Last + 1. Written
// without a branch on the data, as run ends follow no pattern.
void NumberRuns(const TPllCandidate* table, TRunSpan& span, std::int32_t* runOfSlot) {
    std::int32_t* runStarts = span.RunStarts;
    std::int32_t runs = 1;
    runOfSlot[span.First] = 0;
    runStarts[0] = span.First;
    runStarts[1] = span.First + 1;
    for (std::int32_t k = span.First + 1; k <= span.Last; ++k) {
        runs += table[k].BusFreq != table[k - 1].BusFreq ? 1 : 0;
        runOfSlot[k] = runs - 1;
        runStarts[runs] = k + 1;  // the start of the next run, should one begin at k + 1
    }
    span.Runs = runs;
}

std::int32_t LongestRun(const TRunSpan& span) {
    std::int32_t longest = 0;
    for (std::int32_t run = 0; run < span.Runs; ++run)
        longest = std::max(longest, span.RunStarts[run + 1] - span.RunStarts[run]);
    return longest;
}

// Once there are at least as many passes as a run has slots less one, the
// passes leave it in the order of a stable sort by SYNR. Here every run of the
// span is sorted so at once, by two stable counting sorts: all slots by SYNR
// into ScratchSlots, then back to their runs in that order.
void OrderRunsBySynr(TPllCandidate* table, TRunSpan& span, TWorkRoom& room) {
    std::array<std::int32_t, SynrValues> synrStarts{};
    for (std::int32_t k = span.First; k <= span.Last; ++k) ++synrStarts[table[k].Synr];
    std::int32_t placed = span.First;
    for (std::int32_t& start : synrStarts) placed += std::exchange(start, placed);

    TPllCandidate* sortedSlots = room.ScratchSlots.get();
    std::int32_t* sortedRuns = room.SortedRuns.get();
    const std::int32_t* runOfSlot = room.RunOfSlot.get();
    for (std::int32_t k = span.First; k <= span.Last; ++k) {
        const std::int32_t place = synrStarts[table[k].Synr]++;
        SetSlotBits(sortedSlots[place], SlotBits(table[k]));
        sortedRuns[place] = runOfSlot[k];
    }
    std::int32_t* runStarts = span.RunStarts;
    for (std::int32_t k = span.First; k <= span.Last; ++k)
        SetSlotBits(table[runStarts[sortedRuns[k]]++], SlotBits(sortedSlots[k]));
    span.RunStartsMoved = true;
}

// The passes as written, for a span with a run too long for them to finish;
// they stop early at a pass without exchange, after which none would change anything.
void TieBreakByPasses(TPllCandidate* table, const TRunSpan& span) {
    for (int pass = 0; pass < TieBreakPasses; ++pass) {
        bool exchanged = false;
        for (std::int32_t k = span.First; k < span.Last; ++k) {
            if (table[k].BusFreq == table[k + 1].BusFreq && table[k + 1].Synr < table[k].Synr) {
                std::swap(table[k], table[k + 1]);
                exchanged = true;
            }
        }
        if (!exchanged) return;
    }
}

// The passes never exchange across runs, so each span is settled on its own.
void OrderSpan(TPllCandidate* table, TRunSpan& span, TWorkRoom& room) {
    NumberRuns(table, span, room.RunOfSlot.get());
    if (LongestRun(span) - 1 <= TieBreakPasses)
        OrderRunsBySynr(table, span, room);
    else
        TieBreakByPasses(table, span);
}

std::int32_t RunStart(const TRunSpan& span, std::int32_t run) {
    if (!span.RunStartsMoved) return span.RunStarts[run];
    return run == 0 ? span.First : span.RunStarts[run - 1];
}

// Below this many slots, handing half of the runs to the helper costs more than it saves.
constexpr std::int32_t SharedRunSlots = 4096;

// Where the second of two spans begins: the first run that starts at or after
// the middle, or one past the end when there is none.
std::int32_t MiddleRunStart(const TPllCandidate* table, std::int32_t last) {
    std::int32_t middle = (last + 1) / 2;
    while (middle <= last && middle > 0 && !(table[middle].BusFreq != table[middle - 1].BusFreq)) ++middle;
    return std::max(middle, std::int32_t{1});
}

}  // namespace

void OrderRunBySynr(TPllCandidate* run, std::int32_t count) {
    if (count - 1 > TieBreakPasses) return TieBreakByPasses(run, {0, count - 1, nullptr});
    // Enough passes to finish: the order of a stable sort by SYNR.
    for (std::int32_t k = 1; k < count; ++k) {
        const TPllCandidate slot = run[k];
        std::int32_t place = k;
        for (; place > 0 && run[place - 1].Synr > slot.Synr; --place) run[place] = run[place - 1];
        run[place] = slot;
    }
}

void BuildBusTable(TCalculatorState& state) {
    TPllCandidate* table = state.CandidateTable.get();
    const std::int32_t last = state.CandidateCount;  // the sorted range is 0..CandidateCount
    TWorkRoom& room = state.WorkRoom;

    // Two spans split at a run boundary, the second with its run starts after the first's.
    const std::int32_t middle = last + 1 >= SharedRunSlots ? MiddleRunStart(table, last) : last + 1;
    std::array<TRunSpan, 2> runSpans{TRunSpan{0, middle - 1, room.RunStarts.get()},
                                     TRunSpan{middle, last, room.RunStarts.get() + middle + 1}};
    const int spans = middle <= last ? 2 : 1;
    if (spans == 2)
        RunBoth([&] { OrderSpan(table, runSpans[0], room); }, [&] { OrderSpan(table, runSpans[1], room); }, true);
    else
        OrderSpan(table, runSpans[0], room);

    // The first slot of every run but the one of slot 0 (the zero slot) becomes an entry.
    TPllCandidate* entries = state.BusTable.get();
    std::int32_t entryCount = 0;
    for (int k = 0; k < spans; ++k) {
        const TRunSpan& span = runSpans[static_cast<std::size_t>(k)];
        for (std::int32_t run = k == 0 ? 1 : 0; run < span.Runs; ++run)
            SetSlotBits(entries[entryCount++], SlotBits(table[RunStart(span, run)]));
    }
    state.BusCount = entryCount;
}

}  // namespace karvon
