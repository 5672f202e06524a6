/*
 * Turns the typed constraints of a search into a TRowSteering: a filter, Admits, and a ranking
 * key, Key. SteeringOf parses and checks the given options first, so a bad value throws before any
 * row is tested, and the filter then holds the parsed numbers by copy. For each setting it works
 * out only the clocks that the given constraints need. ConstraintsText writes the same options
 * back as text.
 */
#include "find_steering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/flash_divider.h"
#include "core/number_text.h"
#include "core/register_settings.h"
#include "family_names.h"
#include "refusal.h"
#include "value_texts.h"

namespace karvon {

namespace {

// The highest reference clock a family can reach: the VCO is at least twice
// REFCLK (SYNR from 0), so Dorna's 64 MHz VCO keeps it to 32 MHz, below its
// 40 MHz limit.
float HighestReachableRefClock(const TFamilyProfile& profile) { return std::min(profile.RefMax, profile.VcoMax / 2.0f); }

// The shortest lock time a family can reach: that of its highest reachable reference clock.
double ShortestLockTime(const TFamilyProfile& profile) { return MaxLockTimeOf(HighestReachableRefClock(profile)); }

// Frequencies compare as 32-bit floats and the lock time as a double, like
// every bound of the calculator: --vco-max 48.4 keeps the VCO shown as 48.40.
Extended VcoBound(const char* option, const std::string& text, const TFamilyProfile& profile) {
    // The float nearest 48.4 is about 48.4000015, so a maximum of 48.4 left unrounded would reject
    // the very VCO it names.
    const Extended value = Widen(StoreFloat(NamedNumber(option, text)));
    if (!(value >= Widen(profile.VcoMin) && value <= Widen(profile.VcoMax)))
        throw TRefusal(std::string(option) + ": " + text + " MHz is outside the " + FamilyName(profile.Family) +
                            " VCO range, " + MegahertzText(profile.VcoMin) + " to " + MegahertzText(profile.VcoMax) +
                            " MHz");
    return value;
}

std::uint8_t RefdvValue(const std::string& text, const TFamilyProfile& profile) {
    const double value = StoreDouble(NamedNumber("--refdv", text));
    // The range comes first, so -0.5 is refused as out of range and 1.5 as not whole. A NaN fails
    // here too, and the cast below sees only whole numbers from 0 to RefDvMax.
    if (!(value >= 0 && value <= profile.RefDvMax))
        throw TRefusal("--refdv: " + text + " is outside the " + FamilyName(profile.Family) + " REFDV range, 0 to " +
                            std::to_string(profile.RefDvMax));
    if (value != std::floor(value)) throw TRefusal("--refdv: '" + text + "' is not a whole number");
    return static_cast<std::uint8_t>(value);
}

Extended MaxLockValue(const std::string& text, const TFamilyProfile& profile) {
    const Extended value = Widen(StoreDouble(NamedNumber("--max-lock-us", text)));
    const double shortest = ShortestLockTime(profile);
    // A limit below the shortest time would leave no row to find. There is no upper check, since a
    // very long limit merely admits everything.
    if (!(value >= Widen(shortest)))
        throw TRefusal("--max-lock-us: " + text + " us is below the shortest " + FamilyName(profile.Family) +
                            " lock time, " + FormatFixed(shortest, ResultFormat, '.') + " us (reference clock " +
                            MegahertzText(HighestReachableRefClock(profile)) + " MHz)");
    return value;
}

}  // namespace

TRowSteering SteeringOf(const TSteeringOptions& options, TMcuFamily family,
                        std::function<bool(std::size_t, float, const TPllCandidate&)> alsoAdmits) {
    const TFamilyProfile& profile = ProfileOf(family);
    const std::optional<Extended> vcoMin =
        options.VcoMin ? std::optional(VcoBound("--vco-min", *options.VcoMin, profile)) : std::nullopt;
    const std::optional<Extended> vcoMax =
        options.VcoMax ? std::optional(VcoBound("--vco-max", *options.VcoMax, profile)) : std::nullopt;
    // Each bound can lie within the family's range while the pair admits nothing. Equal bounds
    // pass and keep settings at exactly that VCO.
    if (vcoMin && vcoMax && *vcoMin > *vcoMax)
        throw TRefusal("--vco-min " + *options.VcoMin + " MHz is above --vco-max " + *options.VcoMax + " MHz");
    const std::optional<std::uint8_t> refdv =
        options.Refdv ? std::optional(RefdvValue(*options.Refdv, profile)) : std::nullopt;
    const std::optional<Extended> maxLock =
        options.MaxLockUs ? std::optional(MaxLockValue(*options.MaxLockUs, profile)) : std::nullopt;
    const bool noFdivWarning = options.NoFdivWarning;

    TRowSteering steering;
    // Without any constraint Admits stays empty. The lambda copies what it uses, including
    // alsoAdmits, so the steering may outlive the options.
    if (vcoMin || vcoMax || refdv || maxLock || noFdivWarning || alsoAdmits)
        steering.Admits = [=](std::size_t position, float fosc, const TPllCandidate& setting) {
            // The divider comparison needs no arithmetic, so it goes first.
            if (refdv && setting.Refdv != *refdv) return false;
            if (vcoMin || vcoMax) {
                const Extended vco = Widen(VcoFrequencyOf(fosc, setting));
                // Only a VCO strictly outside a bound is dropped; one equal to it stays.
                if ((vcoMin && vco < *vcoMin) || (vcoMax && vco > *vcoMax)) return false;
            }
            if (maxLock && Widen(MaxLockTimeOf(RefClockOf(fosc, setting))) > *maxLock) return false;
            // A bus frequency without a flash divider is refused as well as one with a warning,
            // and the short circuit keeps FlashDividerOf from being called for it.
            if (noFdivWarning && (!HasFlashDivider(setting.BusFreq) ||
                                  FlashDividerOf(family, fosc, setting.BusFreq).Warning))
                return false;
            // The caller's own test comes last and sees only settings that passed the constraints.
            return !alsoAdmits || alsoAdmits(position, fosc, setting);
        };
    // The list order needs no key, so Key stays unset for it.
    const std::string prefer = LowerCase(options.Prefer);
    if (prefer == LowVco)
        steering.Key = [](float fosc, const TPllCandidate& setting) { return double{VcoFrequencyOf(fosc, setting)}; };
    else if (prefer == ShortLock)
        steering.Key = [](float fosc, const TPllCandidate& setting) { return MaxLockTimeOf(RefClockOf(fosc, setting)); };
    return steering;
}

std::string ConstraintsText(const TSteeringOptions& options) {
    std::vector<std::string> parts;
    // The order is fixed here, so the same constraints give the same text however they were typed.
    // Prefer is left out because it ranks rows and rejects none.
    if (options.MaxLockUs) parts.push_back("--max-lock-us " + *options.MaxLockUs);
    if (options.Refdv) parts.push_back("--refdv " + *options.Refdv);
    if (options.NoFdivWarning) parts.push_back("--no-fdiv-warning");
    if (options.VcoMin) parts.push_back("--vco-min " + *options.VcoMin);
    if (options.VcoMax) parts.push_back("--vco-max " + *options.VcoMax);
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

}  // namespace karvon
