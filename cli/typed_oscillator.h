#pragma once

#include <string>
#include <string_view>

#include "session/exact_clock_error.h"

namespace karvon::cli {

// The exact value of a number option's text, which the option's own check has
// read already. Throws TCliError beyond the exact error's reach.
TDecimalRatio ExactDecimalOf(std::string_view option, const std::string& text);

// An oscillator as --osc gives it. The dividers come from the list item it
// selects (the window's list holds four decimals and the search a 32-bit
// float), but the board runs at the oscillator typed: the exact error and the
// clocks of a C fragment come from all the digits typed.
struct TTypedOscillator {
    std::string Item;        // the list item: "12.0000"
    TDecimalRatio Exact;     // the value typed
    std::string ExactText;   // the same as a plain decimal: "12.00004"
};

// Reads --osc; OscillatorItemText warns where the item differs from it.
// Throws TCliError for a value no list holds or one beyond the exact error's reach.
TTypedOscillator TypedOscillator(const std::string& text);

}  // namespace karvon::cli
