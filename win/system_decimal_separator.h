#pragma once

namespace karvon::win {

// Number texts are written and read with the user's regional decimal mark
// where it is one ASCII character, else with a full stop.
void ApplySystemDecimalSeparator();

}  // namespace karvon::win
