#pragma once

#include <string>
#include <string_view>

#include "family_profile.h"
#include "pll_candidate.h"
#include "register_settings.h"

namespace karvon {

// The results of one bus pick as a C header fragment: a comment block with the
// frequencies, lock time and any FDIV warning, then SYNR_VALUE, REFDV_VALUE,
// POSTDIV_VALUE and FDIV_VALUE as #define lines. Below 1 MHz FDIV_VALUE is left
// out and a comment says why, so firmware that needs it fails to build instead
// of programming a wrong flash clock. Where no FDIV value gives a flash clock
// within its range, FDIV_OUT_OF_RANGE is defined as 1, for firmware to #error on.
std::string RegisterFragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                             const TRegisterSettings& settings);

// The same with every macro name prefixed (prefix "PLL_" gives PLL_SYNR_VALUE)
// and, after the register values, OSC_CLOCK_HZ, BUS_CLOCK_HZ and VCO_CLOCK_HZ:
// the clocks that the entry's dividers make of the oscillator's decimal value,
// computed in whole numbers and rounded to the nearest hertz only at the end,
// not from the 32-bit floats. That value is OscValue where the oscillator on
// the board was given with more digits than its list item ("3.579545" for the
// item "3.5795": the dividers are the item's, the clocks the board's), else
// the item's own ("2.2000" is 2200000 Hz exactly). OscValue is a plain
// decimal, digits with at most one point, of at most 16 significant digits.
// REFCLK_CLOCK_HZ follows from the same value; MAX_LOCK_TIME_US is the lock
// time rounded up to whole microseconds (a wait must not fall short of it);
// TARGET_CLOCK_HZ is TargetValue (a plain decimal in MHz) to the nearest
// hertz, and CLOCK_ERROR_PPB the bus clock's error against it, ErrorPpb (a
// whole number, signed), which the caller computes exactly.
struct TFragmentClocks {
    std::string_view Prefix;
    TPllCandidate Entry{};
    std::string_view OscValue;
    std::string_view TargetValue;
    std::string_view ErrorPpb;
};
std::string RegisterFragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                             const TRegisterSettings& settings, const TFragmentClocks& clocks);

}  // namespace karvon
