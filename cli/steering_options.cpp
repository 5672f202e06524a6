/*
 * Registers the options that narrow or order the divider settings, each bound to a field of the
 * caller's TSteeringOptions. The ranges quoted in the help are built from the family profiles at
 * registration, so a changed limit appears there without editing the text. Those ranges are help
 * text only: registering them doesn't restrict what the parser accepts.
 */
#include "steering_options.h"

#include <CLI/CLI.hpp>
#include <string>
#include <utility>

#include "cli_support.h"
#include "session/value_texts.h"

namespace karvon::cli {

namespace {

// "Karvon 32 to 120, Dorna 32 to 64": a limit pair of both families, for the help texts.
template <typename TLimit>
std::string BothFamilies(TLimit limit) {
    // limit is called with each family's profile and must return a pair of texts, low then high.
    // The comma goes in only once text has content, so none leads the list.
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

// The low end is fixed at 0, the high end comes from the profile.
std::pair<std::string, std::string> RefdvRange(const TFamilyProfile& profile) {
    return {"0", std::to_string(profile.RefDvMax)};
}

}  // namespace

// The parser keeps references to these fields, so options must outlive the parse.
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
    // The default in the help is whatever options.Prefer holds at this call, so a caller that
    // wants another default must set it beforehand.
    TakeOneOf(command.add_option("--prefer", options.Prefer,
                                 "which goes first among rows of equal error, and which setting of one bus frequency a "
                                 "row shows: list (the bus list's own entry, smallest SYNR, as the window shows it), "
                                 "low-vco (lowest VCO frequency), short-lock (shortest lock time)"),
              {ListOrder, LowVco, ShortLock})
        ->capture_default_str();
}

}  // namespace karvon::cli
