#include "nearest_bus_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace karvon {

namespace {

Extended ErrorPpm(float busFreq, Extended target) { return (Widen(busFreq) - target) / target * Widen(1.0e6); }

// The count nearest rows of a stream. The rows may grow to twice count; then
// a partial selection keeps the count nearest, and the farthest of those
// bounds what may join from then on (at an equal error the earlier oscillator
// wins). Each row costs about the same for any count.
class TNearestRows {
public:
    TNearestRows(std::vector<TNearBus>& rows, std::size_t count)
        : m_rows(rows), m_count(count), m_room(count > std::numeric_limits<std::size_t>::max() / 2 ? count : 2 * count) {}

    // Whether no row of this error could be kept, whatever its key and place.
    bool FartherThanKept(Extended errorPpm) const { return m_farthestKept && Abs(errorPpm) > Abs(m_farthestKept->ErrorPpm); }

    void Offer(const TNearBus& row) {
        if (m_farthestKept && !Nearer(row, *m_farthestKept)) return;
        m_rows.push_back(row);
        if (m_rows.size() >= m_room) KeepNearest();
    }

    void Finish() {
        KeepNearest();
        std::sort(m_rows.begin(), m_rows.end(), Nearer);
    }

private:
    void KeepNearest() {
        if (m_rows.size() <= m_count) return;
        const auto last = m_rows.begin() + static_cast<std::ptrdiff_t>(m_count - 1);
        std::nth_element(m_rows.begin(), last, m_rows.end(), Nearer);
        m_rows.resize(m_count);
        m_farthestKept = *last;
    }

    std::vector<TNearBus>& m_rows;
    std::size_t m_count;
    std::size_t m_room;
    std::optional<TNearBus> m_farthestKept;
};

// The bus list's entries as they are: the window's choice among the settings of each frequency.
void OfferBusList(const TCalculatorState& state, std::size_t position, Extended target, TNearestRows& nearest) {
    for (std::int32_t k = 0; k < state.BusCount; ++k)
        nearest.Offer({.ErrorPpm = ErrorPpm(state.BusTable[k].BusFreq, target),
                       .OscPosition = position,
                       .BusIndex = k,
                       .Entry = state.BusTable[k]});
}

// Every setting the search kept: after a choice CandidateTable holds them
// sorted by bus frequency from slot 1 on, each run of one frequency in the
// order the bus list takes them (smallest SYNR first), run k giving BusTable[k].
void OfferSteered(const TCalculatorState& state, std::size_t position, Extended target, const TRowSteering& steering,
                  TNearestRows& nearest) {
    const TPllCandidate* slots = state.CandidateTable.get();
    std::int32_t slot = 1;
    for (std::int32_t k = 0; k < state.BusCount; ++k) {
        const float bus = state.BusTable[k].BusFreq;
        if (!(slot <= state.CandidateCount && slots[slot] == state.BusTable[k]))
            throw std::logic_error("the candidate table no longer holds the runs of the bus list");
        std::int32_t end = slot;
        while (end <= state.CandidateCount && slots[end].BusFreq == bus) ++end;
        const Extended error = ErrorPpm(bus, target);
        if (!nearest.FartherThanKept(error)) {
            std::optional<TNearBus> best;
            for (std::int32_t s = slot; s < end; ++s) {
                if (steering.Admits && !steering.Admits(position, state.Fosc, slots[s])) continue;
                const double key = steering.Key ? steering.Key(state.Fosc, slots[s]) : 0.0;
                if (!best || key < best->Key)
                    best = TNearBus{.ErrorPpm = error, .OscPosition = position, .BusIndex = k, .Entry = slots[s], .Key = key};
            }
            if (best) nearest.Offer(*best);
        }
        slot = end;
    }
}

}  // namespace

TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count, const TRowSteering& steering) {
    TNearBusSearch search;
    if (count == 0) return search;
    search.Choices.reserve(oscItems.size());
    search.Fosc.reserve(oscItems.size());
    TNearestRows nearest(search.Rows, count);
    for (std::size_t position = 0; position < oscItems.size(); ++position) {
        search.Choices.push_back(ChooseOscillator(state, oscItems[position]));
        search.Fosc.push_back(state.Fosc);
        search.BusEntries += static_cast<std::size_t>(state.BusCount);
        if (steering.Weighs())
            OfferSteered(state, position, target, steering, nearest);
        else
            OfferBusList(state, position, target, nearest);
    }
    nearest.Finish();
    return search;
}

}  // namespace karvon
