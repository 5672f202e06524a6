#pragma once

#include <span>
#include <string>
#include <string_view>

namespace karvon::web {

// What the add-oscillator dialog decides about an edit text.
struct TNewOscVerdict {
    bool Added = false;   // passed every check: store Value
    float Value = 0.0f;   // the text read as a 32-bit float (0 when unreadable)
    std::string Message;  // the dialog's message for the outcome, empty when unreadable
    std::string Error;    // the error box text for an unreadable text, else empty
};

// The dialog's checks in its order: readable, 2 to 50 MHz, not a standard
// frequency, not held already, room for one more of the 100 values.
TNewOscVerdict CheckNewOscillatorText(std::string_view editText, std::span<const float> held, char separator);

}  // namespace karvon::web
