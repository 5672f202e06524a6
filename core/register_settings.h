#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calculator_state.h"
#include "messages.h"

namespace karvon {

// Everything one bus pick shows. The window applies it in this order:
// SynEdit, RefEdit, PostEdit, FvcoEdit, FrefEdit, LockTimeEdit; then
//  - HasFdiv: FdivEdit white, the FdivWarning message if any, FdivEdit red
//    if there was a warning, then FdivText;
//  - otherwise: FdivText ("N/A"), then NvmBelowOneMhzMessage; the colour stays.
struct TRegisterSettings {
    std::uint8_t Synr = 0;     // register values, range bits included
    std::uint8_t Refdv = 0;
    std::uint8_t Postdiv = 0;
    std::uint8_t Fdiv = 0;     // when HasFdiv
    float Fvco = 0.0f;
    float Fref = 0.0f;
    double LockTime = 0.0;     // microseconds
    std::string SynText, RefText, PostText, FvcoText, FrefText, LockTimeText, FdivText;
    bool HasFdiv = false;          // bus frequency of 1 MHz or more
    std::string FdivWarning;       // full warning message, empty when none
    std::string FlashClockText;    // the calculated value inside the warning ("0.73"), empty when none
};

// The VCO frequency and reference clock of one setting (the search's VCO
// expression, in its order), the maximum lock time in microseconds for a
// reference clock, and whether a bus frequency gets an FDIV (1 MHz or more):
// the values RegisterSettingsOf shows, for a caller that weighs many settings.
float VcoFrequencyOf(float fosc, const TPllCandidate& entry);
float RefClockOf(float fosc, const TPllCandidate& entry);
double MaxLockTimeOf(float fref);
bool HasFlashDivider(float busFreq);

// Reads BusTable[busIndex], stores Fvco, Fref and (at 1 MHz or more) FdivValue.
// Throws std::out_of_range for an index outside 0..BusCount-1, touching nothing.
TRegisterSettings ComputeRegisterSettings(TCalculatorState& state, std::int32_t busIndex);

// The same for one entry of the given family and Fosc, touching no state: a
// search over many oscillators settles its rows after the state has moved on.
TRegisterSettings RegisterSettingsOf(TMcuFamily family, float fosc, const TPllCandidate& entry);

}  // namespace karvon
