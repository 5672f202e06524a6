#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/calculator_state.h"
#include "core/extended.h"
#include "core/oscillator_choice.h"
#include "core/pll_candidate.h"

namespace karvon::cli {

// One bus entry near the target.
struct TNearBus {
    std::size_t OscPosition = 0;  // in the oscillator list searched
    std::int32_t BusIndex = 0;    // in that oscillator's bus list
    TPllCandidate Entry{};
    Extended ErrorPpm{};          // (bus - target) / target * 1e6, from the 32-bit bus frequency
};

struct TNearBusSearch {
    std::vector<TNearBus> Rows;               // nearest first, at most count
    std::vector<TOscillatorChoice> Choices;   // by oscillator position: its advisory messages
    std::vector<float> Fosc;                  // by oscillator position: the value its item gives
};

// Whether a is listed before b: by absolute error, then oscillator position, then bus index.
inline bool Nearer(const TNearBus& a, const TNearBus& b) {
    const Extended errorA = Abs(a.ErrorPpm);
    const Extended errorB = Abs(b.ErrorPpm);
    if (errorA != errorB) return errorA < errorB;
    if (a.OscPosition != b.OscPosition) return a.OscPosition < b.OscPosition;
    return a.BusIndex < b.BusIndex;
}

// Chooses each oscillator item in turn in the one given state (no second pair
// of tables) and keeps the count entries nearest to target (MHz, above zero)
// in Nearer order. Once count rows are kept they form a heap with the farthest
// on top, so that the sweep costs about the same for any count; count may
// exceed the number of entries.
TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count);

}  // namespace karvon::cli
