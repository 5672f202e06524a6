#pragma once

#include <array>
#include <span>
#include <string_view>

#include "calculator_state.h"

namespace karvon {

// What one oscillator choice asks the window to show, in order.
struct TOscillatorChoice {
    std::array<std::string_view, 2> MessageSlots{};
    int MessageCount = 0;

    std::span<const std::string_view> Messages() const { return {MessageSlots.data(), static_cast<std::size_t>(MessageCount)}; }
};

// An oscillator of exactly 1 MHz selects the internal reference: REFDV 0 and no
// reference limit in the search.
inline bool UsesInternalReference(float fosc) { return fosc == 1.0f; }

// The advisories of a choice of fosc under the given family, in order; the
// tables are not touched. Both the fast and the plain choice start with them.
TOscillatorChoice ChoiceAdvisories(TMcuFamily family, float fosc);

// The value an oscillator item's text gives Fosc: read, then stored as a 32-bit
// float. Throws EConvertError for an unreadable text.
float OscillatorValueOf(std::string_view itemText);

// Sets Fosc from the chosen item's text, zeroes both tables, searches the
// candidates and builds BusTable. Throws EConvertError for an unreadable text,
// leaving the state untouched.
TOscillatorChoice ChooseOscillator(TCalculatorState& state, std::string_view itemText);

// The same operation from an already parsed oscillator value.
TOscillatorChoice ChooseOscillatorValue(TCalculatorState& state, float fosc);

}  // namespace karvon
