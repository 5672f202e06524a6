// The find command's sweep over each whole oscillator list, keeping the 10
// (or 1000) entries nearest to 24 MHz: the fast sweep, which works each bus
// list out only near the target, against the plain one, which chooses every
// oscillator whole, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/crystal_list.h"
#include "cli/cli_support.h"
#include "session/nearest_bus_search.h"
#include "core/number_text.h"

namespace karvon {
namespace {

using TSweep = TNearBusSearch (*)(TCalculatorState&, std::span<const std::string>, Extended, std::size_t,
                                  const TRowSteering&, std::span<const TDecimalRatio>);

void FindOverList(benchmark::State& run, TSweep sweep, TMcuFamily family, bool catalogue, std::size_t count) {
    auto state = std::make_unique<TCalculatorState>();
    cli::SelectFamily(*state, family);
    state->IntegerOscOnly = catalogue ? 0 : 1;
    const std::vector<std::string> items = FillCrystalList(*state, TUserOscStore{}, '.');
    const Extended target = ParseNumberText("24", '.');
    for (auto _ : run) {
        TNearBusSearch search = sweep(*state, items, target, count, {}, {});
        benchmark::DoNotOptimize(search.Rows.data());
    }
    run.counters["oscillators"] = static_cast<double>(items.size());
}

// Processor time of the whole process: the plain sweep's choices share their sort with the helper thread.
#define KARVON_FIND_BENCH(list, family, catalogue)                                                          \
    BENCHMARK_CAPTURE(FindOverList, list##Count10Fast, FindNearestBuses, family, catalogue, 10)        \
        ->Unit(benchmark::kMillisecond)                                                                     \
        ->MeasureProcessCPUTime();                                                                          \
    BENCHMARK_CAPTURE(FindOverList, list##Count10Plain, FindNearestBusesPlain, family, catalogue, 10)  \
        ->Unit(benchmark::kMillisecond)                                                                     \
        ->MeasureProcessCPUTime();                                                                          \
    BENCHMARK_CAPTURE(FindOverList, list##Count1000Fast, FindNearestBuses, family, catalogue, 1000)    \
        ->Unit(benchmark::kMillisecond)                                                                     \
        ->MeasureProcessCPUTime();                                                                          \
    BENCHMARK_CAPTURE(FindOverList, list##Count1000Plain, FindNearestBusesPlain, family, catalogue, 1000) \
        ->Unit(benchmark::kMillisecond)                                                                     \
        ->MeasureProcessCPUTime()

KARVON_FIND_BENCH(KarvonCatalogue, mfKarvon, true);
KARVON_FIND_BENCH(KarvonWholeMegahertz, mfKarvon, false);
KARVON_FIND_BENCH(DornaCatalogue, mfDorna, true);
KARVON_FIND_BENCH(DornaWholeMegahertz, mfDorna, false);

}  // namespace
}  // namespace karvon
