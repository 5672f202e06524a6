/*
 * Holds the program's about text as one string constant, its line breaks and leading spaces
 * written out.
 */
#pragma once

namespace karvon {

inline constexpr const char* AboutText =
    "        Karvon vOVU Calculator ver. 1.02\n"
    "\n"
    "Suitable also for Lumara,Tolvi and Dorna, Quessa MCU family\n"
    "Programmed by:\n"
    "Karvon Calc developers\n"
    "\n"
    "\n"
    "For any question or bug report contact us at:\n"
    "support@karvon-calc.example";

}  // namespace karvon
