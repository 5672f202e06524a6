/*
 * Two fixed notices about oscillator frequencies, with their line breaks built in; being inline,
 * they can be included from several sources.
 */
#pragma once

#include <string_view>

namespace karvon {

inline constexpr std::string_view PeiModeMessage =
    "1MHz valid for Dorna Internal Reference (PEI mode) only!\n Use 4-16MHz crystal osc. in PEE mode.";

inline constexpr std::string_view FrequencyRangesMessage =
    "NOTE:\nPlease keep the following frequency ranges:\n\nLCP-Pierce: 4 - 16MHz\nFS-Pierce:  2 - 40MHz\n"
    "Ext. clock:  2 - 50MHz(Karvon), 40MHz(Tolvi)";

}  // namespace karvon
