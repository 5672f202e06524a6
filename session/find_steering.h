#pragma once
// find's constraints on the divider settings, stated the way engineers state
// them, and its preference among rows of equal error.

#include <optional>
#include <string>

#include "core/family_profile.h"
#include "nearest_bus_search.h"

namespace karvon {

struct TSteeringOptions {
    std::optional<std::string> MaxLockUs;  // microseconds
    std::optional<std::string> Refdv;
    std::optional<std::string> VcoMin;     // MHz
    std::optional<std::string> VcoMax;     // MHz
    bool NoFdivWarning = false;
    std::string Prefer = "list";
};

// The words of --prefer: the bus list's own order, lowest VCO, shortest lock time.
inline constexpr const char* ListOrder = "list";
inline constexpr const char* LowVco = "low-vco";
inline constexpr const char* ShortLock = "short-lock";

// The options as a row steering for the family, each value checked against
// the family's limits (TRefusal, naming the option and the range). alsoAdmits,
// when set, must admit a setting as well (find's exact tolerance).
TRowSteering SteeringOf(const TSteeringOptions& options, TMcuFamily family,
                        std::function<bool(std::size_t, float, const TPllCandidate&)> alsoAdmits = {});

// The constraints given, as typed ("--refdv 1 --vco-min 80"); empty without any.
std::string ConstraintsText(const TSteeringOptions& options);

}  // namespace karvon
