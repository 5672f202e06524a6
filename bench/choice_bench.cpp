// One oscillator choice, from the item text to the bus list texts: the fast
// path against the reference build, and each step on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "reference/plain_choice.h"
#include "core/bus_list_text.h"
#include "core/bus_table.h"
#include "core/candidate_sort.h"
#include "core/candidate_search.h"
#include "core/oscillator_choice.h"

namespace karvon {
namespace {

// Gives each benchmark its own heap-allocated state with only the family's profile installed, so
// nothing carries over from another benchmark.
std::unique_ptr<TCalculatorState> StateFor(TMcuFamily family) {
    auto state = std::make_unique<TCalculatorState>();
    InstallProfile(*state, ProfileOf(family));
    return state;
}

// Reads the counts that the last pass left in state, so call it after the timing loop. The fast
// and reference runs of one item should show equal counters, or their times do not compare like
// with like.
void ReportSizes(benchmark::State& run, const TCalculatorState& state) {
    run.counters["candidates"] = state.CandidateCount;
    run.counters["entries"] = state.BusCount;
}

void ChoiceFast(benchmark::State& run, TMcuFamily family, const char* item) {
    auto state = StateFor(family);
    std::vector<std::string> texts;  // kept, as the window keeps its list
    for (auto _ : run) {
        ChooseOscillator(*state, item);
        FillBusListTexts(*state, texts);
        benchmark::DoNotOptimize(texts.data());
    }
    ReportSizes(run, *state);
}

void ChoiceReference(benchmark::State& run, TMcuFamily family, const char* item) {
    auto state = StateFor(family);
    for (auto _ : run) {
        reference::ChooseOscillator(*state, item);
        // The vector is built and freed inside the loop, so its allocations are part of the
        // reference time, whereas ChoiceFast refills one vector.
        std::vector<std::string> texts = reference::BusListTexts(*state);
        benchmark::DoNotOptimize(texts.data());
    }
    ReportSizes(run, *state);
}

// Each fast run stands beside a reference run with the same family and item, so the two lines can
// be compared directly.
BENCHMARK_CAPTURE(ChoiceFast, Karvon_50, mfKarvon, "50.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChoiceReference, Karvon_50, mfKarvon, "50.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChoiceFast, Karvon_16, mfKarvon, "16.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChoiceReference, Karvon_16, mfKarvon, "16.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChoiceFast, Dorna_1, mfDorna, "1.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChoiceReference, Dorna_1, mfDorna, "1.0000")->Unit(benchmark::kMillisecond);

// The steps of the largest choice, Karvon 50.0000, each timed alone.

std::unique_ptr<TCalculatorState> StateAfterKarvon50() {
    auto state = StateFor(mfKarvon);
    ChooseOscillator(*state, "50.0000");
    return state;
}

void StepZeroWholeTables(benchmark::State& run) {
    auto state = StateAfterKarvon50();
    for (auto _ : run) {
        reference::ZeroWholeTables(*state);
        // Makes the compiler assume that all memory is read here; otherwise it could drop table
        // writes that the next pass overwrites.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(StepZeroWholeTables)->Unit(benchmark::kMicrosecond);

// A choice zeroes only the slots the one before left: here a Dorna 1.0000
// choice after Karvon 50.0000, the most there is to zero after a smaller choice.
void StepZeroSlotsLeft(benchmark::State& run) {
    auto state = StateAfterKarvon50();
    // The earlier counts are saved before the state's own are overwritten, because
    // ZeroSlotsLeftFrom takes both: the old ones as arguments, the new ones in state.
    const std::int32_t earlierCandidates = state->CandidateCount;
    const std::int32_t earlierEntries = state->BusCount;
    // The counts of the Dorna choice are written in by hand and no such choice runs here, so they
    // must be updated if the search or the bus table comes to yield other counts.
    state->CandidateCount = 544;
    state->BusCount = 449;
    for (auto _ : run) {
        ZeroSlotsLeftFrom(*state, earlierCandidates, earlierEntries);  // the same cost whether the slots hold data or not
        benchmark::ClobberMemory();
    }
}
BENCHMARK(StepZeroSlotsLeft)->Unit(benchmark::kMicrosecond);

void StepSearch(benchmark::State& run) {
    auto state = StateAfterKarvon50();
    for (auto _ : run) {
        // The count left by the choice, or by the pass before, is cleared so that each pass starts
        // from the same empty table.
        state->CandidateCount = 0;
        SearchCandidates(*state, false);
        benchmark::ClobberMemory();
    }
    ReportSizes(run, *state);
}
BENCHMARK(StepSearch)->Unit(benchmark::kMicrosecond);

// Candidates as the search leaves them, with the zero slot after them.
std::vector<TPllCandidate> SearchedKarvon50() {
    auto state = StateFor(mfKarvon);
    // No choice runs here to take the frequency from an item text, so it is set directly before
    // the search.
    state->Fosc = 50.0f;
    SearchCandidates(*state, false);
    // The end pointer is exclusive, so the + 1 takes in the zero slot: 544 candidates would give
    // 545 elements. They are copied out because the state is destroyed on return.
    return {state->CandidateTable.get(), state->CandidateTable.get() + state->CandidateCount + 1};
}

// The sort is a template argument, so both versions run through the same body on the same input.
template <void (*Sort)(TPllCandidate*, std::int32_t, std::int32_t)>
void StepSort(benchmark::State& run) {
    const std::vector<TPllCandidate> searched = SearchedKarvon50();
    auto state = StateFor(mfKarvon);
    // This is the index of the zero slot, which equals the number of candidates.
    const auto last = static_cast<std::int32_t>(searched.size()) - 1;
    for (auto _ : run) {
        // The sort works in place, so the unsorted candidates are put back before each pass;
        // otherwise every pass after the first would time sorted input. The pause keeps the copy
        // out of the result.
        run.PauseTiming();
        std::copy(searched.begin(), searched.end(), state->CandidateTable.get());
        run.ResumeTiming();
        Sort(state->CandidateTable.get(), 0, last);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(StepSort<SortCandidates>)->Name("StepSortFast")->Unit(benchmark::kMicrosecond);
BENCHMARK(StepSort<reference::SortCandidatesPlain>)->Name("StepSortPlain")->Unit(benchmark::kMicrosecond);

template <void (*Build)(TCalculatorState&)>
void StepBusTable(benchmark::State& run) {
    std::vector<TPllCandidate> sorted = SearchedKarvon50();
    const auto last = static_cast<std::int32_t>(sorted.size()) - 1;
    // Both builds get their input from the plain sort, so a difference between them cannot come
    // from the order of the candidates.
    reference::SortCandidatesPlain(sorted.data(), 0, last);
    auto state = StateFor(mfKarvon);
    for (auto _ : run) {
        run.PauseTiming();
        std::copy(sorted.begin(), sorted.end(), state->CandidateTable.get());
        // The zero slot is copied with the table but not counted: 545 elements mean a count of
        // 544.
        state->CandidateCount = last;
        run.ResumeTiming();
        Build(*state);
        benchmark::ClobberMemory();
    }
    ReportSizes(run, *state);
}
BENCHMARK(StepBusTable<BuildBusTable>)->Name("StepBusTableFast")->Unit(benchmark::kMicrosecond);
BENCHMARK(StepBusTable<reference::BuildBusTableAllPasses>)->Name("StepBusTableAllPasses")->Unit(benchmark::kMicrosecond);

void StepBusTextsFast(benchmark::State& run) {
    auto state = StateAfterKarvon50();
    // Declared outside the loop, so later passes can reuse the storage of the first.
    std::vector<std::string> texts;
    for (auto _ : run) {
        FillBusListTexts(*state, texts);
        benchmark::DoNotOptimize(texts.data());
    }
    ReportSizes(run, *state);
}
BENCHMARK(StepBusTextsFast)->Unit(benchmark::kMicrosecond);

void StepBusTextsPlain(benchmark::State& run) {
    auto state = StateAfterKarvon50();
    for (auto _ : run) {
        std::vector<std::string> texts = reference::BusListTexts(*state);
        benchmark::DoNotOptimize(texts.data());
    }
    ReportSizes(run, *state);
}
BENCHMARK(StepBusTextsPlain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvon
