#pragma once

#include <string>
#include <vector>

#include "core/family_profile.h"

namespace karvon::reference {

// One oscillator list as the window builds it, without user oscillators.
struct TOscillatorList {
    std::string Name;
    TMcuFamily Family;
    bool WholeMegahertz;
    std::vector<std::string> Items;
};

// Both families, whole-MHz and catalogue: 49 + 362 + 14 + 103 items.
std::vector<TOscillatorList> AllOscillatorLists();

}  // namespace karvon::reference
