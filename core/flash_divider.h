#pragma once

#include <cstdint>
#include <string>

#include "family_profile.h"

namespace karvon {

// FDIV and what the window shows with it.
struct TFlashDivider {
    std::uint8_t Value = 0;
    bool Warning = false;     // no FDIV fits 0.8..1.05 MHz: warn and turn FdivEdit red
    float FlashClock = 0.0f;  // Fosc / (Value + 1), only set with a warning
};

// Karvon: from the oscillator frequency; may warn.
TFlashDivider FlashDividerFromOsc(float fosc);
// Dorna: from the bus frequency; never warns.
TFlashDivider FlashDividerFromBus(float busFreq);

// The family's rule: Dorna from the bus frequency, Karvon from the oscillator.
TFlashDivider FlashDividerOf(TMcuFamily family, float fosc, float busFreq);

// The full warning text with its calculated flash clock.
std::string FdivWarningMessage(float flashClock);

}  // namespace karvon
