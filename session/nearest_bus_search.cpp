// Plain form: FindNearestBusesPlain below, which chooses every oscillator whole
// and weighs every entry; both forms share the ranking of TNearestRows.

#include "nearest_bus_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace karvon {

namespace {

Extended ErrorPpm(Extended bus, Extended target) { return (bus - target) / target * Widen(1.0e6); }
Extended ErrorPpm(float busFreq, Extended target) { return ErrorPpm(Widen(busFreq), target); }

// A 32-bit bus frequency is its clock from the 32-bit oscillator within a
// relative 2^-23 (the VCO's roundings, then the division's): 2^-21 holds it
// with room for the roundings of the clock itself.
const Extended FloatGap = Widen(0x1p-21);

TDecimalRatio ItemValue(const std::string& item) {
    const TParsedDecimal value = ExactDecimal(item);
    if (value.Status != TDecimalStatus::Ok) throw std::invalid_argument("an oscillator item that is no decimal");
    return value.Value;
}

// The oscillators' decimal values: as given, or each item's own.
std::vector<TDecimalRatio> OscillatorValues(std::span<const std::string> oscItems,
                                            std::span<const TDecimalRatio> oscValues) {
    if (!oscValues.empty()) {
        if (oscValues.size() != oscItems.size()) throw std::invalid_argument("one oscillator value per item");
        return {oscValues.begin(), oscValues.end()};
    }
    std::vector<TDecimalRatio> values;
    for (const std::string& item : oscItems) values.push_back(ItemValue(item));
    return values;
}

}  // namespace

TNearestRows::TNearestRows(std::vector<TNearBus>& rows, std::size_t count)
    : m_rows(rows), m_count(count), m_room(count > std::numeric_limits<std::size_t>::max() / 2 ? count : 2 * count) {}

Extended TNearestRows::FarthestKeptError() const { return Abs(m_farthestKept.value().TrueErrorPpm); }

bool TNearestRows::FartherThanKept(Extended errorPpm) const {
    return m_farthestKept && Abs(errorPpm) > Abs(m_farthestKept->TrueErrorPpm);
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

TNearBusSweep::TNearBusSweep(TMcuFamily family, Extended target, std::size_t count, const TRowSteering& steering)
    : m_family(family), m_target(target), m_count(count), m_steering(steering), m_nearest(m_search.Rows, count) {}

// The gap: the oscillator's decimal against its 32-bit value (the list item's
// rounding, or the digits typed beyond the item), widened by a hundredth,
// plus that of the 32-bit bus frequency.
std::size_t TNearBusSweep::Start(float fosc, TDecimalRatio osc, const TOscillatorChoice& choice) {
    m_search.Choices.push_back(choice);
    m_search.Fosc.push_back(fosc);
    m_osc = osc;
    const Extended value = BusClockOf(osc, {});
    m_gap = Abs(Widen(fosc) - value) / value * Widen(1.01) + FloatGap;
    return m_search.Choices.size() - 1;
}

Extended TNearBusSweep::TrueErrorPpm(const TPllCandidate& setting) const {
    return ErrorPpm(BusClockOf(m_osc, BusClockRatio(m_family, setting)), m_target);
}

// The clock of a 32-bit frequency f lies within f x (1 +- gap).
Extended TNearBusSweep::LeastTrueError(float frequency) const {
    const Extended least = Abs(Widen(frequency) - m_target) - Widen(frequency) * m_gap;
    return least > Widen(0.0) ? least / m_target * Widen(1.0e6) : Widen(0.0);
}

Extended TNearBusSweep::LargestTrueError(float frequency) const {
    return (Abs(Widen(frequency) - m_target) + Widen(frequency) * m_gap) / m_target * Widen(1.0e6);
}

// Without steering a row is the bus list's entry, as the window shows it.
// With it, a row is the admitted setting nearest by its clock, among equal
// clocks the one with the smallest key, among equal keys the first the bus
// list takes (the smallest SYNR).
void TNearBusSweep::OfferFrequency(std::size_t position, float fosc, std::int32_t index, Extended errorPpm,
                                   std::span<const TPllCandidate> settings) {
    if (!m_steering.Weighs()) {
        const TPllCandidate& entry = settings.front();
        m_nearest.Offer({.TrueErrorPpm = TrueErrorPpm(entry), .ErrorPpm = errorPpm, .OscPosition = position,
                         .BusIndex = index, .Entry = entry});
        return;
    }
    std::optional<TNearBus> best;
    for (const TPllCandidate& setting : settings) {
        const Extended trueError = TrueErrorPpm(setting);
        if (m_nearest.FartherThanKept(trueError)) continue;
        if (m_steering.Admits && !m_steering.Admits(position, fosc, setting)) continue;
        const TNearBus row{.TrueErrorPpm = trueError, .ErrorPpm = errorPpm, .OscPosition = position, .BusIndex = index,
                           .Entry = setting, .Key = m_steering.Key ? m_steering.Key(fosc, setting) : 0.0};
        if (!best || Nearer(row, *best)) best = row;
    }
    if (best) m_nearest.Offer(*best);
}

// After a whole choice CandidateTable holds every setting sorted by bus
// frequency from slot 1 on, each run of one frequency in the order the bus
// list takes them (smallest SYNR first), run k giving BusTable[k].
void TNearBusSweep::OfferChosen(const TCalculatorState& state, const TOscillatorChoice& choice, TDecimalRatio osc) {
    const std::size_t position = Start(state.Fosc, osc, choice);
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

// The entries nearest to the target by the least error their clocks may
// have, for as long as one may still be kept: every entry while steered rows
// have no bound yet (a frequency may have no admitted setting); while
// unsteered ones have none, the nearest count of this oscillator and every
// entry whose clock may come as near as the farthest of those (any other is
// beaten by those count); else those the bound allows. The least error grows
// away from the target on either side, so the entries taken are next to each
// other in the list. Once the rows are bounded, every frequency within the
// bound is among those listed.
std::pair<std::int32_t, std::int32_t> TNearBusSweep::Reach(std::span<const float> frequencies) const {
    const auto entries = static_cast<std::int32_t>(frequencies.size());
    if (!m_nearest.Bounded() && m_steering.Weighs()) return {0, entries - 1};
    const auto least = [&](std::int32_t k) { return LeastTrueError(frequencies[static_cast<std::size_t>(k)]); };
    const Extended target = m_target;
    std::int32_t above = static_cast<std::int32_t>(
        std::partition_point(frequencies.begin(), frequencies.end(), [target](float f) { return Widen(f) < target; }) -
        frequencies.begin());
    std::int32_t below = above - 1;
    Extended belowLeast = below >= 0 ? least(below) : Extended{};
    Extended aboveLeast = above < entries ? least(above) : Extended{};
    Extended farthestOfCount{};  // the largest error the clocks of the count nearest may have
    for (std::size_t taken = 0; below >= 0 || above < entries; ++taken) {
        const bool fromBelow = below >= 0 && (above >= entries || !(aboveLeast < belowLeast));
        const Extended next = fromBelow ? belowLeast : aboveLeast;
        if (m_nearest.Bounded() ? m_nearest.FartherThanKept(next) : taken >= m_count && next > farthestOfCount) break;
        if (taken < m_count) {
            const Extended largest = LargestTrueError(frequencies[static_cast<std::size_t>(fromBelow ? below : above)]);
            if (largest > farthestOfCount) farthestOfCount = largest;
        }
        if (fromBelow) {
            --below;
            if (below >= 0) belowLeast = least(below);
        } else {
            ++above;
            if (above < entries) aboveLeast = least(above);
        }
    }
    return {below + 1, above - 1};
}

// Every frequency whose clock may lie within the farthest kept error, that is
// within target x (1 +- bound / 1e6) widened by far more than the roundings
// of the error, then by the gap, then by one float step.
std::pair<float, float> TNearBusSweep::ReachInterval() const {
    const Extended width = m_target * m_nearest.FarthestKeptError() / Widen(1.0e6) + m_target * Widen(1.0e-9);
    const Extended one = Widen(1.0);
    const float infinity = std::numeric_limits<float>::infinity();
    return {std::nextafter(StoreFloat((m_target - width) / (one + m_gap)), -infinity),
            std::nextafter(StoreFloat((m_target + width) / (one - m_gap)), infinity)};
}

void TNearBusSweep::OfferPartial(TPartialChoice& partial, float fosc, TDecimalRatio osc,
                                 const TOscillatorChoice& choice) {
    const std::size_t position = Start(fosc, osc, choice);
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

void TNearBusSweep::OfferItem(TPartialChoice& partial, const std::string& item) {
    OfferItem(partial, item, ItemValue(item));
}

void TNearBusSweep::OfferItem(TPartialChoice& partial, const std::string& item, TDecimalRatio osc) {
    const float fosc = OscillatorValueOf(item);
    partial.Choose(fosc);
    OfferPartial(partial, fosc, osc, ChoiceAdvisories(m_family, fosc));
}

TNearBusSearch TNearBusSweep::Finish() {
    m_nearest.Finish();
    return std::move(m_search);
}

TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count, const TRowSteering& steering,
                                std::span<const TDecimalRatio> oscValues) {
    if (count == 0) return {};
    const std::vector<TDecimalRatio> values = OscillatorValues(oscItems, oscValues);
    TNearBusSweep sweep(state.ActiveProfile.Family, target, count, steering);
    TPartialChoice partial(state);
    for (std::size_t position = 0; position < oscItems.size(); ++position)
        sweep.OfferItem(partial, oscItems[position], values[position]);
    return sweep.Finish();
}

TNearBusSearch FindNearestBusesPlain(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                     std::size_t count, const TRowSteering& steering,
                                     std::span<const TDecimalRatio> oscValues) {
    if (count == 0) return {};
    const std::vector<TDecimalRatio> values = OscillatorValues(oscItems, oscValues);
    TNearBusSweep sweep(state.ActiveProfile.Family, target, count, steering);
    for (std::size_t position = 0; position < oscItems.size(); ++position) {
        const TOscillatorChoice choice = ChooseOscillator(state, oscItems[position]);
        sweep.OfferChosen(state, choice, values[position]);
    }
    return sweep.Finish();
}

}  // namespace karvon
