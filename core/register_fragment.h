#pragma once

#include <string>
#include <string_view>

#include "family_profile.h"
#include "register_settings.h"

namespace karvon {

// The results of one bus pick as a C header fragment: a comment block with the
// frequencies, lock time and any FDIV warning, then SYNR_VALUE, REFDV_VALUE,
// POSTDIV_VALUE and FDIV_VALUE as #define lines. Below 1 MHz FDIV_VALUE is left
// out and a comment says why, so firmware that needs it fails to build instead
// of programming a wrong flash clock.
std::string RegisterFragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                             const TRegisterSettings& settings);

}  // namespace karvon
