#pragma once

// The messages that the user reads in the main window and the add-oscillator
// dialog. The calculation's own texts are in core/messages.h, and the
// reasons for refusing a new oscillator, which the command line gives too, in
// catalogue/new_oscillator.cpp.

#include "packaging/build_info.h"

namespace karvon {

inline constexpr const char* AboutText =
    "        Karvon vOVU Calculator ver. " KARVON_VERSION_TEXT "\n"
    "\n"
    "Suitable also for Lumara,Tolvi and Dorna, Quessa MCU family\n"
    "Programmed by:\n"
    "Karvon Calc developers\n"
    "\n"
    "\n"
    "For any question or bug report contact us at:\n"
    "support@karvon-calc.example";

// The new value is in myosc.cfg, and in the oscillator list from the next start.
inline constexpr const char* NewOscAddedMessage =
    "New crystal freq. has been added to the end of list.\nRestart the application, please!";

}  // namespace karvon
