// The find command's sweep: every item of an oscillator list chosen in turn in
// one state, keeping the ten (or a million) entries nearest to the target.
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

void FindOverList(benchmark::State& run, TMcuFamily family, bool catalogue, const char* targetText,
                  std::size_t count = 10) {
    auto state = std::make_unique<TCalculatorState>();
    cli::SelectFamily(*state, family);
    state->IntegerOscOnly = catalogue ? 0 : 1;
    const std::vector<std::string> items = FillCrystalList(*state, TUserOscStore{}, '.');
    const Extended target = ParseNumberText(targetText, '.');
    for (auto _ : run) {
        TNearBusSearch search = FindNearestBuses(*state, items, target, count);
        benchmark::DoNotOptimize(search.Rows.data());
    }
    run.counters["oscillators"] = static_cast<double>(items.size());
}

BENCHMARK_CAPTURE(FindOverList, KarvonCatalogue24, mfKarvon, true, "24")->Unit(benchmark::kMillisecond);
// The same sweep keeping a million rows: the kept rows are bounded, not re-sorted.
BENCHMARK_CAPTURE(FindOverList, KarvonCatalogue24Count1000000, mfKarvon, true, "24", 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindOverList, KarvonCatalogue33_333, mfKarvon, true, "33.333")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindOverList, KarvonWholeMegahertz24, mfKarvon, false, "24")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindOverList, DornaCatalogue24, mfDorna, true, "24")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvon
