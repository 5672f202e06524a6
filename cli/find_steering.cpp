/*
 * Turns the typed constraints and preference into the two functions that steer a row search:
 * Admits, which drops settings, and Key, which ranks them. AddSteeringOptions registers the
 * options as text. SteeringOf later checks them against the limits of the chosen family, throws a
 * usage error for a bad value and stores the parsed bounds inside the functions; each stays empty
 * when no option calls for it. ConstraintsText writes the given constraints back as command-line
 * text for error messages.
 */
#include "find_steering.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <vector>

#include "cli_support.h"
#include "core/flash_divider.h"
#include "core/number_text.h"
#include "core/register_settings.h"

namespace karvon::cli {

namespace {

// Offered as the choices of --prefer and compared with lower-cased text in SteeringOf, so these
// words must stay in lower case.
constexpr const char* ListOrder = "list";
constexpr const char* LowVco = "low-vco";
constexpr const char* ShortLock = "short-lock";

// "Karvon 32 to 120, Dorna 32 to 64": a limit pair of both families, for the help texts.
template <typename TLimit>
std::string BothFamilies(TLimit limit) {
    // The limits come from the same profile fields that the checks below use, so the help cannot
    // drift away from what is accepted.
    std::string text;
    for (TMcuFamily family : {mfKarvon, mfDorna}) {
        const auto [low, high] = limit(ProfileOf(family));
        text += (text.empty() ? "" : ", ") + std::string(FamilyName(family)) + " " + low + " to " + high;
    }
    return text;
}

std::pair<std::string, std::string> VcoRange(const TFamilyProfile& profile) {
    return {MegahertzText(profile.VcoMin), MegahertzText(profile.VcoMax)};
}

// The 0 is the same fixed lower end that RefdvValue tests; only the upper end depends on the
// family.
std::pair<std::string, std::string> RefdvRange(const TFamilyProfile& profile) {
    return {"0", std::to_string(profile.RefDvMax)};
}

// The shortest lock time a family allows: that of its highest reference clock.
double ShortestLockTime(const TFamilyProfile& profile) { return MaxLockTimeOf(profile.RefMax); }

// Frequencies compare as 32-bit floats and the lock time as a double, like
// every bound of the calculator: --vco-max 48.4 keeps the VCO shown as 48.40.
Extended VcoBound(const char* option, const std::string& text, const TFamilyProfile& profile) {
    // The text is narrowed to a float before it is widened. The float nearest to 48.4 is about
    // 48.4000015, so a VCO stored as that float would exceed an unrounded bound of 48.4 and be
    // dropped.
    const Extended value = Widen(StoreFloat(OptionNumber(option, text)));
    if (!(value >= Widen(profile.VcoMin) && value <= Widen(profile.VcoMax)))
        throw TCliError(std::string(option) + ": " + text + " MHz is outside the " + FamilyName(profile.Family) +
                            " VCO range, " + MegahertzText(profile.VcoMin) + " to " + MegahertzText(profile.VcoMax) +
                            " MHz",
                        UsageExitCode);
    return value;
}

std::uint8_t RefdvValue(const std::string& text, const TFamilyProfile& profile) {
    const double value = StoreDouble(OptionNumber("--refdv", text));
    // Stated as a negated range test so that a NaN, for which both comparisons are false, is
    // refused as well.
    if (!(value >= 0 && value <= profile.RefDvMax))
        throw TCliError("--refdv: " + text + " is outside the " + FamilyName(profile.Family) + " REFDV range, 0 to " +
                            std::to_string(profile.RefDvMax),
                        UsageExitCode);
    if (value != std::floor(value)) throw TCliError("--refdv: '" + text + "' is not a whole number", UsageExitCode);
    // The checks above leave a whole number from 0 to RefDvMax, so the cast loses nothing while
    // that limit fits in 8 bits.
    return static_cast<std::uint8_t>(value);
}

Extended MaxLockValue(const std::string& text, const TFamilyProfile& profile) {
    const Extended value = Widen(StoreDouble(OptionNumber("--max-lock-us", text)));
    const double shortest = ShortestLockTime(profile);
    // A time equal to the shortest is accepted. There is no upper limit, as a longer time only
    // makes the constraint looser.
    if (!(value >= Widen(shortest)))
        throw TCliError("--max-lock-us: " + text + " us is below the shortest " + FamilyName(profile.Family) +
                            " lock time, " + FormatFixed(shortest, ResultFormat, '.') + " us (reference clock " +
                            MegahertzText(profile.RefMax) + " MHz)",
                        UsageExitCode);
    return value;
}

}  // namespace

// Numbers are not checked here, because their ranges depend on the family, which is known only
// when SteeringOf is called.
void AddSteeringOptions(CLI::App& command, TSteeringOptions& options) {
    command.add_option("--max-lock-us", options.MaxLockUs,
                       "only settings whose maximum lock time is at most US microseconds; below the family's "
                       "shortest (that of its highest reference clock) is refused")
        ->option_text("US");
    command.add_option("--refdv", options.Refdv,
                       "only settings with this REFDV divider value (" + BothFamilies(RefdvRange) + ")")
        ->option_text("N");
    command.add_flag("--no-fdiv-warning", options.NoFdivWarning,
                     "only settings with an FDIV that fits the flash clock range: no FDIV warning (an empty "
                     "warning column), and no bus below 1 MHz, where FDIV is N/A");
    command.add_option("--vco-min", options.VcoMin,
                       "lowest VCO frequency in MHz, within the family's VCO range (" + BothFamilies(VcoRange) + ")")
        ->option_text("MHZ");
    command.add_option("--vco-max", options.VcoMax, "highest VCO frequency in MHz, within the same range")
        ->option_text("MHZ");
    command
        .add_option("--prefer", options.Prefer,
                    "which goes first among rows of equal error, and which setting of one bus frequency a row "
                    "shows: list (the bus list's own entry, smallest SYNR, as the window shows it), low-vco "
                    "(lowest VCO frequency), short-lock (shortest lock time)")
        ->check(CLI::IsMember({ListOrder, LowVco, ShortLock}, CLI::ignore_case))
        ->capture_default_str();
}

TRowSteering SteeringOf(const TSteeringOptions& options, TMcuFamily family,
                        std::function<bool(std::size_t, float, const TPllCandidate&)> alsoAdmits) {
    const TFamilyProfile& profile = ProfileOf(family);
    // Each bound is parsed and checked once here, not for each setting; nullopt means that this
    // side is open.
    const std::optional<Extended> vcoMin =
        options.VcoMin ? std::optional(VcoBound("--vco-min", *options.VcoMin, profile)) : std::nullopt;
    const std::optional<Extended> vcoMax =
        options.VcoMax ? std::optional(VcoBound("--vco-max", *options.VcoMax, profile)) : std::nullopt;
    // Both bounds already lie within the family's range here. Equal bounds are allowed and leave a
    // single VCO frequency.
    if (vcoMin && vcoMax && *vcoMin > *vcoMax)
        throw TCliError("--vco-min " + *options.VcoMin + " MHz is above --vco-max " + *options.VcoMax + " MHz",
                        UsageExitCode);
    const std::optional<std::uint8_t> refdv =
        options.Refdv ? std::optional(RefdvValue(*options.Refdv, profile)) : std::nullopt;
    const std::optional<Extended> maxLock =
        options.MaxLockUs ? std::optional(MaxLockValue(*options.MaxLockUs, profile)) : std::nullopt;
    // Copied to a local so that the lambda captures one bool and not the whole option record.
    const bool noFdivWarning = options.NoFdivWarning;

    TRowSteering steering;
    if (vcoMin || vcoMax || refdv || maxLock || noFdivWarning || alsoAdmits)
        steering.Admits = [=](std::size_t position, float fosc, const TPllCandidate& setting) {
            if (refdv && setting.Refdv != *refdv) return false;
            if (vcoMin || vcoMax) {
                // A VCO equal to either bound passes; only values strictly outside are dropped.
                const Extended vco = Widen(VcoFrequencyOf(fosc, setting));
                if ((vcoMin && vco < *vcoMin) || (vcoMax && vco > *vcoMax)) return false;
            }
            if (maxLock && Widen(MaxLockTimeOf(RefClockOf(fosc, setting))) > *maxLock) return false;
            // HasFlashDivider goes first, so FlashDividerOf is asked only about a bus frequency
            // that has a divider. A setting without one is dropped as well, not just one with a
            // warning.
            if (noFdivWarning && (!HasFlashDivider(setting.BusFreq) ||
                                  FlashDividerOf(family, fosc, setting.BusFreq).Warning))
                return false;
            // The caller's test runs last, only for settings that passed the others; without one
            // the setting is admitted.
            return !alsoAdmits || alsoAdmits(position, fosc, setting);
        };
    // The option check ignores case, so the word is lowered before comparing. The choice list
    // matches neither branch and leaves Key empty.
    const std::string prefer = LowerCase(options.Prefer);
    if (prefer == LowVco)
        steering.Key = [](float fosc, const TPllCandidate& setting) { return double{VcoFrequencyOf(fosc, setting)}; };
    else if (prefer == ShortLock)
        steering.Key = [](float fosc, const TPllCandidate& setting) { return MaxLockTimeOf(RefClockOf(fosc, setting)); };
    return steering;
}

// --prefer is left out because it ranks settings and excludes none. With a lock limit of 100 and
// REFDV 3 the result is "--max-lock-us 100 --refdv 3"; with no constraint it is empty.
std::string ConstraintsText(const TSteeringOptions& options) {
    std::vector<std::string> parts;
    if (options.MaxLockUs) parts.push_back("--max-lock-us " + *options.MaxLockUs);
    if (options.Refdv) parts.push_back("--refdv " + *options.Refdv);
    if (options.NoFdivWarning) parts.push_back("--no-fdiv-warning");
    if (options.VcoMin) parts.push_back("--vco-min " + *options.VcoMin);
    if (options.VcoMax) parts.push_back("--vco-max " + *options.VcoMax);
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

}  // namespace karvon::cli
