// Plain form: FindNearestBusesPlain below, which chooses every oscillator whole
// and weighs every entry; both forms share the ranking of TNearestRows.

#include "nearest_bus_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace karvon {

namespace {

Extended ErrorPpm(float busFreq, Extended target) { return (Widen(busFreq) - target) / target * Widen(1.0e6); }

}  // namespace

TNearestRows::TNearestRows(std::vector<TNearBus>& rows, std::size_t count)
    : m_rows(rows), m_count(count), m_room(count > std::numeric_limits<std::size_t>::max() / 2 ? count : 2 * count) {}

Extended TNearestRows::FarthestKeptError() const { return Abs(m_farthestKept.value().ErrorPpm); }

bool TNearestRows::FartherThanKept(Extended errorPpm) const {
    return m_farthestKept && Abs(errorPpm) > Abs(m_farthestKept->ErrorPpm);
}

// At an equal error the earlier oscillator wins.
void TNearestRows::Offer(const TNearBus& row) {
    if (m_farthestKept && !Nearer(row, *m_farthestKept)) return;
    m_rows.push_back(row);
    if (m_rows.size() >= m_room) KeepNearest();
}

void TNearestRows::Finish() {
    KeepNearest();
    std::sort(m_rows.begin(), m_rows.end(), Nearer);
}

void TNearestRows::KeepNearest() {
    if (m_rows.size() <= m_count) return;
    const auto last = m_rows.begin() + static_cast<std::ptrdiff_t>(m_count - 1);
    std::nth_element(m_rows.begin(), last, m_rows.end(), Nearer);
    m_rows.resize(m_count);
    m_farthestKept = *last;
}

TNearBusSweep::TNearBusSweep(Extended target, std::size_t count, const TRowSteering& steering)
    : m_target(target), m_count(count), m_steering(steering), m_nearest(m_search.Rows, count) {}

// Without steering a row is the bus list's entry, as the window shows it.
// With it, a row is the admitted setting with the smallest key, among equal
// keys the first the bus list takes (the smallest SYNR).
void TNearBusSweep::OfferFrequency(std::size_t position, float fosc, std::int32_t index, Extended errorPpm,
                                   std::span<const TPllCandidate> settings) {
    if (!m_steering.Weighs()) {
        m_nearest.Offer({.ErrorPpm = errorPpm, .OscPosition = position, .BusIndex = index, .Entry = settings.front()});
        return;
    }
    if (m_nearest.FartherThanKept(errorPpm)) return;
    std::optional<TNearBus> best;
    for (const TPllCandidate& setting : settings) {
        if (m_steering.Admits && !m_steering.Admits(position, fosc, setting)) continue;
        const double key = m_steering.Key ? m_steering.Key(fosc, setting) : 0.0;
        if (!best || key < best->Key)
            best = TNearBus{.ErrorPpm = errorPpm, .OscPosition = position, .BusIndex = index, .Entry = setting, .Key = key};
    }
    if (best) m_nearest.Offer(*best);
}

// After a whole choice CandidateTable holds every setting sorted by bus
// frequency from slot 1 on, each run of one frequency in the order the bus
// list takes them (smallest SYNR first), run k giving BusTable[k].
void TNearBusSweep::OfferChosen(const TCalculatorState& state, const TOscillatorChoice& choice) {
    const std::size_t position = m_search.Choices.size();
    m_search.Choices.push_back(choice);
    m_search.Fosc.push_back(state.Fosc);
    m_search.BusEntries += static_cast<std::size_t>(state.BusCount);
    const TPllCandidate* slots = state.CandidateTable.get();
    std::int32_t slot = 1;
    for (std::int32_t k = 0; k < state.BusCount; ++k) {
        const float bus = state.BusTable[k].BusFreq;
        const Extended error = ErrorPpm(bus, m_target);
        if (!m_steering.Weighs()) {
            OfferFrequency(position, state.Fosc, k, error, {&state.BusTable[k], 1});
            continue;
        }
        if (!(slot <= state.CandidateCount && slots[slot] == state.BusTable[k]))
            throw std::logic_error("the candidate table no longer holds the runs of the bus list");
        std::int32_t end = slot;
        while (end <= state.CandidateCount && slots[end].BusFreq == bus) ++end;
        OfferFrequency(position, state.Fosc, k, error, {slots + slot, static_cast<std::size_t>(end - slot)});
        slot = end;
    }
}

// The entries nearest to the target, in the order of their rows without a
// key (error, then index), for as long as one may still be kept: every entry
// while steered rows have no bound yet (a frequency may have no admitted
// setting), the nearest count of this oscillator while unsteered ones have
// none (any other is beaten by those), else those the bound allows. The
// entries taken are next to each other in the list. Once the rows are
// bounded, every frequency within the bound is among those listed.
std::pair<std::int32_t, std::int32_t> TNearBusSweep::Reach(std::span<const float> frequencies) const {
    const auto entries = static_cast<std::int32_t>(frequencies.size());
    if (!m_nearest.Bounded() && m_steering.Weighs()) return {0, entries - 1};
    const auto distance = [&](std::int32_t k) { return Abs(ErrorPpm(frequencies[static_cast<std::size_t>(k)], m_target)); };
    const Extended target = m_target;
    std::int32_t above = static_cast<std::int32_t>(
        std::partition_point(frequencies.begin(), frequencies.end(), [target](float f) { return Widen(f) < target; }) -
        frequencies.begin());
    std::int32_t below = above - 1;
    Extended belowDistance = below >= 0 ? distance(below) : Extended{};
    Extended aboveDistance = above < entries ? distance(above) : Extended{};
    for (std::size_t taken = 0; below >= 0 || above < entries; ++taken) {
        const bool fromBelow = below >= 0 && (above >= entries || !(aboveDistance < belowDistance));
        if (m_nearest.Bounded() ? m_nearest.FartherThanKept(fromBelow ? belowDistance : aboveDistance) : taken == m_count)
            break;
        if (fromBelow) {
            --below;
            if (below >= 0) belowDistance = distance(below);
        } else {
            ++above;
            if (above < entries) aboveDistance = distance(above);
        }
    }
    return {below + 1, above - 1};
}

// Every frequency whose row the rows kept would not exclude: |error| <= the
// farthest kept error, that is within target x (1 +- bound / 1e6), widened by
// far more than the three roundings of the error and then by one float step.
std::pair<float, float> TNearBusSweep::ReachInterval() const {
    const Extended width = m_target * m_nearest.FarthestKeptError() / Widen(1.0e6) + m_target * Widen(1.0e-9);
    const float infinity = std::numeric_limits<float>::infinity();
    return {std::nextafter(StoreFloat(m_target - width), -infinity),
            std::nextafter(StoreFloat(m_target + width), infinity)};
}

void TNearBusSweep::OfferPartial(TPartialChoice& partial, float fosc, const TOscillatorChoice& choice) {
    const std::size_t position = m_search.Choices.size();
    m_search.Choices.push_back(choice);
    m_search.Fosc.push_back(fosc);
    if (m_nearest.Bounded()) {
        const auto [low, high] = ReachInterval();
        partial.ListWithin(low, high);
    } else {
        partial.ListAll();
    }
    m_search.BusEntries += static_cast<std::size_t>(partial.Entries());
    const std::span<const float> frequencies = partial.Frequencies();
    const auto [first, last] = Reach(frequencies);
    partial.Settle(first, last);
    for (std::int32_t k = first; k <= last; ++k)
        OfferFrequency(position, fosc, partial.FirstListed() + k,
                       ErrorPpm(frequencies[static_cast<std::size_t>(k)], m_target), partial.SettingsOf(k));
}

TNearBusSearch TNearBusSweep::Finish() {
    m_nearest.Finish();
    return std::move(m_search);
}

TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count, const TRowSteering& steering) {
    if (count == 0) return {};
    TNearBusSweep sweep(target, count, steering);
    TPartialChoice partial(state);
    for (const std::string& item : oscItems) {
        const float fosc = OscillatorValueOf(item);
        partial.Choose(fosc);
        sweep.OfferPartial(partial, fosc, ChoiceAdvisories(state.ActiveProfile.Family, fosc));
    }
    return sweep.Finish();
}

TNearBusSearch FindNearestBusesPlain(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                     std::size_t count, const TRowSteering& steering) {
    if (count == 0) return {};
    TNearBusSweep sweep(target, count, steering);
    for (const std::string& item : oscItems) {
        const TOscillatorChoice choice = ChooseOscillator(state, item);
        sweep.OfferChosen(state, choice);
    }
    return sweep.Finish();
}

}  // namespace karvon
