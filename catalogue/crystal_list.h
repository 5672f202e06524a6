#pragma once

#include <string>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"

namespace karvon {

// Dorna's 1 MHz internal reference, offered below the family's oscillator range.
inline constexpr float DornaInternalReference = 1.0f;

// The text of the list item for value (MHz): what a user reads and picks.
std::string CrystalItemText(double value, char separator);

// Whether a family's catalogue list takes a value of either table: its oscillator range, both ends included.
bool InCatalogueRange(const TFamilyProfile& profile, float value);

// The oscillator list texts for the active profile and IntegerOscOnly, in list order.
std::vector<std::string> FillCrystalList(const TCalculatorState& state, const TUserOscStore& user, char separator);
std::vector<std::string> FillCrystalList(const TCalculatorState& state, const TUserOscStore& user);  // current separator

}  // namespace karvon
