#include "nearest_bus_search.h"

#include <algorithm>
#include <cmath>

namespace karvon::cli {

namespace {

Extended ErrorPpm(float busFreq, Extended target) { return (Widen(busFreq) - target) / target * 1.0e6L; }

bool Nearer(const TNearBus& a, const TNearBus& b) {
    const Extended errorA = std::fabs(a.ErrorPpm);
    const Extended errorB = std::fabs(b.ErrorPpm);
    if (errorA != errorB) return errorA < errorB;
    if (a.OscPosition != b.OscPosition) return a.OscPosition < b.OscPosition;
    return a.BusIndex < b.BusIndex;
}

void KeepNearest(std::vector<TNearBus>& rows, std::size_t count) {
    const auto kept = static_cast<std::ptrdiff_t>(std::min(count, rows.size()));
    std::partial_sort(rows.begin(), rows.begin() + kept, rows.end(), Nearer);
    rows.resize(static_cast<std::size_t>(kept));
}

}  // namespace

TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count) {
    TNearBusSearch search;
    if (count == 0) return search;
    search.Choices.reserve(oscItems.size());
    for (std::size_t position = 0; position < oscItems.size(); ++position) {
        search.Choices.push_back(ChooseOscillator(state, oscItems[position]));

        // Only entries nearer than the worst row kept so far can make the list (at an equal
        // error the earlier oscillator wins), so the rows stay small during the sweep.
        const bool full = search.Rows.size() >= count;
        const Extended worstError = full ? std::fabs(search.Rows.back().ErrorPpm) : 0.0L;
        for (std::int32_t k = 0; k < state.BusCount; ++k) {
            const Extended error = ErrorPpm(state.BusTable[k].BusFreq, target);
            if (!full || std::fabs(error) < worstError)
                search.Rows.push_back({position, k, state.BusTable[k], error, {}});
        }
        KeepNearest(search.Rows, count);

        // The state holds this oscillator only until the next choice: settle its rows now.
        for (TNearBus& row : search.Rows)
            if (row.OscPosition == position) row.Settings = ComputeRegisterSettings(state, row.BusIndex);
    }
    return search;
}

}  // namespace karvon::cli
