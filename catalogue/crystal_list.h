#pragma once

#include <string>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"

namespace karvon {

// Dorna's 1 MHz internal reference, offered below the family's oscillator range.
inline constexpr float DornaInternalReference = 1.0f;

// The oscillator list texts for the active profile and IntegerOscOnly, in list order.
std::vector<std::string> FillCrystalList(const TCalculatorState& state, const TUserOscStore& user, char separator);
std::vector<std::string> FillCrystalList(const TCalculatorState& state, const TUserOscStore& user);  // current separator

}  // namespace karvon
