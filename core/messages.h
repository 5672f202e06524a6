#pragma once
// Every text of the calculation that the user reads, in one place. The window
// and the command line show them as they are, line breaks included.

#include <cstdint>
#include <string>
#include <string_view>

namespace karvon {

// Advisories of an oscillator choice.
inline constexpr std::string_view PeiModeMessage =
    "1MHz valid for Dorna Internal Reference (PEI mode) only!\n Use 4-16MHz crystal osc. in PEE mode.";

inline constexpr std::string_view FrequencyRangesMessage =
    "NOTE:\nPlease keep the following frequency ranges:\n\nLCP-Pierce: 4 - 16MHz\nFS-Pierce:  2 - 40MHz\n"
    "Ext. clock:  2 - 50MHz(Karvon), 40MHz(Tolvi)";

// Shown for a bus pick below 1 MHz, which has no FDIV.
inline constexpr std::string_view NvmBelowOneMhzMessage =
    "NOTE: NVM Erase/Write operations not possible for fbus < 1Mhz";

// Where no FDIV keeps the flash clock within its range; flashClockText in the result format.
inline std::string FdivWarningMessageFor(std::string_view flashClockText) {
    return "Warning:\nCannot calculate proper FDIV value to fit into the allowed flash clock range for the selected Fosc\n"
           "Specified: (0.8 - 1.05)MHz\nCalculated: " +
           std::string(flashClockText) + "MHz";
}

// A number text that does not read as a number.
inline std::string NotANumberMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// A bus pick by index outside the bus list.
inline std::string BusIndexOutsideMessage(std::int32_t index, std::int32_t busCount) {
    return "bus index " + std::to_string(index) + " outside the bus list of " + std::to_string(busCount) + " entries";
}

}  // namespace karvon
