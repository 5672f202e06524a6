// Register settings of every bus entry, and the sweep over every listed oscillator.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "reference/oscillator_lists.h"
#include "reference/plain_choice.h"
#include "core/bus_list_text.h"
#include "core/oscillator_choice.h"
#include "core/register_settings.h"

namespace karvon {
namespace {

// Hands each result to DoNotOptimize, as otherwise the compiler could discard settings that
// nothing reads.
void SettingsOfEveryEntry(TCalculatorState& state) {
    for (std::int32_t k = 0; k < state.BusCount; ++k) {
        TRegisterSettings settings = ComputeRegisterSettings(state, k);
        benchmark::DoNotOptimize(settings);
    }
}

// The choice is made once, before the loop, so only the settings are timed. No profile is
// installed: the choice runs on the one a new state starts with.
void SettingsKarvon16(benchmark::State& run) {
    auto state = std::make_unique<TCalculatorState>();
    ChooseOscillator(*state, "16.0000");
    for (auto _ : run) SettingsOfEveryEntry(*state);
    run.counters["entries"] = state->BusCount;
}
BENCHMARK(SettingsKarvon16)->Unit(benchmark::kMillisecond);

// Every item of the four lists in one calculator, as a script sweeping the
// window would: choice, bus texts, then the settings of every entry.
template <bool UseReference>
void Sweep(benchmark::State& run) {
    const std::vector<reference::TOscillatorList> lists = reference::AllOscillatorLists();
    auto state = std::make_unique<TCalculatorState>();
    std::int64_t items = 0;
    std::int64_t entries = 0;
    for (auto _ : run) {
        // Both totals restart with each pass, so the counters describe one sweep: three passes
        // over 100 items report 100, not 300.
        items = 0;
        entries = 0;
        for (const reference::TOscillatorList& list : lists) {
            // One state serves all lists, so each choice starts from what the previous item left,
            // even across a change of family.
            InstallProfile(*state, ProfileOf(list.Family));
            for (const std::string& item : list.Items) {
                // Decided at compile time, so the timed loop carries no branch for it.
                if constexpr (UseReference) {
                    reference::ChooseOscillator(*state, item);
                    // The temporary vector lives to the end of the full expression, so the pointer
                    // is still valid inside the call.
                    benchmark::DoNotOptimize(reference::BusListTexts(*state).data());
                } else {
                    ChooseOscillator(*state, item);
                    benchmark::DoNotOptimize(BusListTexts(*state).data());
                }
                SettingsOfEveryEntry(*state);
                ++items;
                entries += state->BusCount;
            }
        }
    }
    run.counters["items"] = static_cast<double>(items);
    run.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(Sweep<false>)->Name("SweepFast")->Unit(benchmark::kMillisecond);
// The iteration count is fixed at one, and the three repetitions show the spread between runs.
BENCHMARK(Sweep<true>)->Name("SweepReference")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace karvon
