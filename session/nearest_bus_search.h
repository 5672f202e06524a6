#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/calculator_state.h"
#include "core/extended.h"
#include "core/oscillator_choice.h"
#include "core/pll_candidate.h"

namespace karvon {

// One bus entry near the target.
// (The widest field first keeps a row at 48 bytes: a million rows are kept at once.)
struct TNearBus {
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

// Whether a is listed before b: by absolute error, then key, then oscillator position, then bus index.
inline bool Nearer(const TNearBus& a, const TNearBus& b) {
    const Extended errorA = Abs(a.ErrorPpm);
    const Extended errorB = Abs(b.ErrorPpm);
    if (errorA != errorB) return errorA < errorB;
    if (a.Key != b.Key) return a.Key < b.Key;
    if (a.OscPosition != b.OscPosition) return a.OscPosition < b.OscPosition;
    return a.BusIndex < b.BusIndex;
}

// Chooses each oscillator item in turn in the one given state (no second pair
// of tables) and keeps the count rows nearest to target (MHz, above zero) in
// Nearer order, among the settings the steering admits. Once count rows are
// kept the farthest of them bounds what may join, so that the sweep costs
// about the same for any count; count may exceed the number of entries.
TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count, const TRowSteering& steering = {});

}  // namespace karvon
