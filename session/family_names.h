#pragma once
// The families by the names a user types (options, links), in any case.

#include <string>
#include <string_view>

#include "core/family_profile.h"

namespace karvon {

// ASCII letters in lower case, for names the user may type in any case.
std::string LowerCase(std::string_view text);

// "karvon" or "dorna", as options and links name the family.
std::string_view FamilyKey(TMcuFamily family);

// The sub-families a family's settings hold for: "Lumara, Tolvi", "Quessa".
std::string_view FamilyMembers(TMcuFamily family);

// The family's radio button: "Karvon (Lumara, Tolvi)", "Dorna (Quessa)".
std::string FamilyCaption(TMcuFamily family);

// The family a name gives; TRefusal for any other name.
TMcuFamily FamilyFromName(std::string_view name);

}  // namespace karvon
