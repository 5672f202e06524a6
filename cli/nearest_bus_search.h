#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/calculator_state.h"
#include "core/extended.h"
#include "core/oscillator_choice.h"
#include "core/register_settings.h"

namespace karvon::cli {

// One bus entry near the target, with what picking it shows.
struct TNearBus {
    std::size_t OscPosition = 0;  // in the oscillator list searched
    std::int32_t BusIndex = 0;    // in that oscillator's bus list
    TPllCandidate Entry{};
    Extended ErrorPpm = 0.0L;     // (bus - target) / target * 1e6, from the 32-bit bus frequency
    TRegisterSettings Settings;
};

struct TNearBusSearch {
    std::vector<TNearBus> Rows;               // nearest first, at most count
    std::vector<TOscillatorChoice> Choices;   // by oscillator position: its advisory messages
};

// Chooses each oscillator item in turn in the one given state (no second pair of
// tables) and keeps the count entries nearest to target (MHz, above zero), ordered
// by absolute error, then oscillator position, then bus index.
TNearBusSearch FindNearestBuses(TCalculatorState& state, std::span<const std::string> oscItems, Extended target,
                                std::size_t count);

}  // namespace karvon::cli
