#include "nearest_bus_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace karvon::cli {

namespace {

Extended ErrorPpm(float busFreq, Extended target) { return (Widen(busFreq) - target) / target * Widen(1.0e6); }

}  // namespace

TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count) {
    TNearBusSearch search;
    if (count == 0) return search;
    search.Choices.reserve(oscItems.size());
    search.Fosc.reserve(oscItems.size());
    // The rows may grow to twice count; then a partial selection keeps the count
    // nearest, and the farthest of those bounds what may join from then on (at an
    // equal error the earlier oscillator wins). Each entry costs about the same for any count.
    const auto nearer = [](const TNearBus& a, const TNearBus& b) { return Nearer(a, b); };
    const std::size_t room = count > std::numeric_limits<std::size_t>::max() / 2 ? count : 2 * count;
    std::vector<TNearBus>& rows = search.Rows;
    std::optional<TNearBus> farthestKept;
    auto keepNearest = [&] {
        if (rows.size() <= count) return;
        const auto last = rows.begin() + static_cast<std::ptrdiff_t>(count - 1);
        std::nth_element(rows.begin(), last, rows.end(), nearer);
        rows.resize(count);
        farthestKept = *last;
    };
    for (std::size_t position = 0; position < oscItems.size(); ++position) {
        search.Choices.push_back(ChooseOscillator(state, oscItems[position]));
        search.Fosc.push_back(state.Fosc);
        for (std::int32_t k = 0; k < state.BusCount; ++k) {
            const TNearBus row{position, k, state.BusTable[k], ErrorPpm(state.BusTable[k].BusFreq, target)};
            if (farthestKept && !nearer(row, *farthestKept)) continue;
            rows.push_back(row);
            if (rows.size() >= room) keepNearest();
        }
    }
    keepNearest();
    std::sort(rows.begin(), rows.end(), nearer);
    return search;
}

}  // namespace karvon::cli
