#pragma once

#include <string>
#include <vector>

#include "calculator_state.h"

namespace karvon {

// A bus list item: the frequency in BusItemFormat, current separator.
std::string BusListText(float busFreq);

// The bus list texts, one per BusTable entry, in BusTable order.
std::vector<std::string> BusListTexts(const TCalculatorState& state);
// The same into texts, whose room is kept from one choice to the next.
void FillBusListTexts(const TCalculatorState& state, std::vector<std::string>& texts);

// BusListText's text with the given separator, written into text without the
// 18-digit conversion; false, with text unchanged, where it cannot be had so.
bool WriteBusListText(float value, char separator, std::string& text);

}  // namespace karvon
