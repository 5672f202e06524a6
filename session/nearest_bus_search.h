#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/calculator_state.h"
#include "core/extended.h"
#include "core/oscillator_choice.h"
#include "core/partial_choice.h"
#include "core/pll_candidate.h"
#include "exact_clock_error.h"

namespace karvon {

// One bus entry near the target.
// (The widest fields first keep a row at 64 bytes: a million rows are kept at once.)
struct TNearBus {
    Extended TrueErrorPpm{};      // the same for the clock the board runs at: BusClockOf the oscillator's decimal
    Extended ErrorPpm{};          // (bus - target) / target * 1e6, from the 32-bit bus frequency
    std::size_t OscPosition = 0;  // in the oscillator list searched
    std::int32_t BusIndex = 0;    // in that oscillator's bus list
    TPllCandidate Entry{};        // the bus list's entry, or the setting of its frequency the steering chose
    double Key = 0;               // the steering's preference key; 0 without one
};

struct TNearBusSearch {
    std::vector<TNearBus> Rows;               // nearest first, at most count
    std::vector<TOscillatorChoice> Choices;   // by oscillator position: its advisory messages
    std::vector<float> Fosc;                  // by oscillator position: the value its item gives
    std::size_t BusEntries = 0;               // over all oscillators searched, admitted or not
};

// Which divider settings may make a row, and which one a row shows. Without
// either function a row is the bus list's entry, as the window shows it.
// With them, every setting of a bus frequency is weighed (the search keeps
// them all): a row is the admitted setting with the smallest key, among
// equal keys the one the bus list would take first (the smallest SYNR).
struct TRowSteering {
    // Whether this setting of the oscillator at this position may make a row.
    std::function<bool(std::size_t oscPosition, float fosc, const TPllCandidate& setting)> Admits;
    // Smaller is preferred, among the settings of one frequency and among rows of equal error.
    // A VCO frequency (a float) or a lock time (a double) is held exactly.
    std::function<double(float fosc, const TPllCandidate& setting)> Key;

    bool Weighs() const { return Admits || Key; }
};

// Whether a is listed before b: by the absolute error of the clock the board
// runs at, then key, then oscillator position, then bus index. Two entries of
// one clock whose 32-bit values differ in the last bit so rank as one
// frequency, and the key decides between them.
inline bool Nearer(const TNearBus& a, const TNearBus& b) {
    const Extended errorA = Abs(a.TrueErrorPpm);
    const Extended errorB = Abs(b.TrueErrorPpm);
    if (errorA != errorB) return errorA < errorB;
    if (a.Key != b.Key) return a.Key < b.Key;
    if (a.OscPosition != b.OscPosition) return a.OscPosition < b.OscPosition;
    return a.BusIndex < b.BusIndex;
}

// The count nearest rows of a stream. The rows may grow to twice count; then
// a partial selection keeps the count nearest, and the farthest of those
// bounds what may join from then on. Each row costs about the same for any
// count. Which rows are kept does not depend on the order they are offered
// in, nor on rows left out that could not be kept.
class TNearestRows {
public:
    TNearestRows(std::vector<TNearBus>& rows, std::size_t count);

    // Whether no row of this error could be kept, whatever its key and place.
    bool FartherThanKept(Extended errorPpm) const;
    // Whether the rows kept bound the error of a row that may join.
    bool Bounded() const { return m_farthestKept.has_value(); }
    // That bound: the largest |error| a row may have to join. Only when Bounded().
    Extended FarthestKeptError() const;
    void Offer(const TNearBus& row);
    // The rows kept, in Nearer order.
    void Finish();

private:
    void KeepNearest();

    std::vector<TNearBus>& m_rows;
    std::size_t m_count;
    std::size_t m_room;
    std::optional<TNearBus> m_farthestKept;
};

// A sweep in progress: the oscillators of a list offered one by one, in list
// order, each just chosen, with the decimal value the board runs at; the rows
// nearest to target (MHz, above zero) kept in Nearer order, among the settings
// the steering admits.
class TNearBusSweep {
public:
    // steering must outlive the sweep.
    TNearBusSweep(TMcuFamily family, Extended target, std::size_t count, const TRowSteering& steering);
    // Its rows keeper refers to its own rows.
    TNearBusSweep(const TNearBusSweep&) = delete;
    TNearBusSweep& operator=(const TNearBusSweep&) = delete;

    // The oscillator the whole choice has just been made for in state: every entry is weighed.
    void OfferChosen(const TCalculatorState& state, const TOscillatorChoice& choice, TDecimalRatio osc);
    // The oscillator partial has just chosen: only the entries nearest to the
    // target that could still make a row are settled and weighed.
    void OfferPartial(TPartialChoice& partial, float fosc, TDecimalRatio osc, const TOscillatorChoice& choice);
    // An oscillator item chosen in partial and offered, at its own decimal
    // value or at osc (an oscillator typed with more digits than the item).
    void OfferItem(TPartialChoice& partial, const std::string& item);
    void OfferItem(TPartialChoice& partial, const std::string& item, TDecimalRatio osc);
    // The rows in Nearer order; the sweep is spent.
    TNearBusSearch Finish();

private:
    // The oscillator offered next: its place and values.
    std::size_t Start(float fosc, TDecimalRatio osc, const TOscillatorChoice& choice);
    // Entry index of an oscillator, its bus frequency's error, and its settings in bus list order.
    void OfferFrequency(std::size_t position, float fosc, std::int32_t index, Extended errorPpm,
                        std::span<const TPllCandidate> settings);
    // The error of the clock a setting of the oscillator in hand makes.
    Extended TrueErrorPpm(const TPllCandidate& setting) const;
    // The least and the largest |TrueErrorPpm| that a setting of this 32-bit frequency may have.
    Extended LeastTrueError(float frequency) const;
    Extended LargestTrueError(float frequency) const;
    // The frequencies listed that may make a row: first..last.
    std::pair<std::int32_t, std::int32_t> Reach(std::span<const float> frequencies) const;
    // A frequency range holding every frequency that may make a row; only when the rows are bounded.
    std::pair<float, float> ReachInterval() const;

    TMcuFamily m_family;
    Extended m_target;
    std::size_t m_count;
    const TRowSteering& m_steering;
    TNearBusSearch m_search;
    TNearestRows m_nearest;
    // The oscillator in hand: its decimal value, and how far apart, relatively,
    // its 32-bit bus frequencies and the clocks they stand for may lie.
    TDecimalRatio m_osc;
    Extended m_gap{};
};

// Takes each oscillator item in turn in the one given state (no second pair
// of tables) and keeps the count rows nearest to target (MHz, above zero) in
// Nearer order, among the settings the steering admits; count may exceed the
// number of entries. oscValues are the decimal values the board runs at, by
// item, where they differ from the items' own (an oscillator typed with more
// digits); empty, each item's value. Each oscillator's bus list is worked out
// only near the target (TPartialChoice), which leaves the state holding the
// last one's candidates and an empty bus table.
TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count, const TRowSteering& steering = {},
                                std::span<const TDecimalRatio> oscValues = {});

// The same rows, each oscillator chosen whole as the window chooses it, every
// entry weighed: the search as first written, which the fast one must match
// bit for bit. The state is left holding the last oscillator's choice.
TNearBusSearch FindNearestBusesPlain(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                     std::size_t count, const TRowSteering& steering = {},
                                     std::span<const TDecimalRatio> oscValues = {});

}  // namespace karvon
