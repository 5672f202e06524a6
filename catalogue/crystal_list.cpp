/*
 * Builds the texts of the oscillator list for the state's active profile. IntegerOscOnly selects
 * either the whole megahertz steps or the standard table followed by the user's values. Both paths
 * append to one vector and write each item through CrystalItemText, so all items share one format
 * and separator.
 */
#include "catalogue/crystal_list.h"

#include "catalogue/standard_crystals.h"
#include "core/decimal_separator.h"
#include "core/number_text.h"

namespace karvon {

std::string CrystalItemText(double value, char separator) {
    return FormatFixed(value, OscillatorItemFormat, separator);
}

bool InCatalogueRange(const TFamilyProfile& profile, float value) {
    return profile.OscMin <= value && value <= profile.OscMax;
}

namespace {

void AppendWholeMegahertz(std::vector<std::string>& items, const TFamilyProfile& profile, char separator) {
    // The upper limit is included: limits of 4 and 6 give items for 4, 5 and 6.
    for (int n = static_cast<int>(profile.OscMin); Widen(n) <= Widen(profile.OscMax); ++n)
        items.push_back(CrystalItemText(n, separator));
}

void AppendCatalogue(std::vector<std::string>& items, const TFamilyProfile& profile, const TUserOscStore& user,
                     char separator) {
    // The table's closing 0.0 is left out by the range check, provided OscMin is above zero.
    for (float value : StandardCrystals)
        if (InCatalogueRange(profile, value)) items.push_back(CrystalItemText(value, separator));

    // The user part ends at the first free slot; NaN ends it too, being not greater than zero.
    for (float value : user.UserOscTable) {
        if (!(value > 0.0f)) break;
        // A value outside the family's range is only skipped; the ones after it are still listed.
        if (InCatalogueRange(profile, value)) items.push_back(CrystalItemText(value, separator));
    }
}

}  // namespace

std::vector<std::string> FillCrystalList(const TCalculatorState& state, const TUserOscStore& user, char separator) {
    const TFamilyProfile& profile = state.ActiveProfile;
    std::vector<std::string> items;
    // Added first and without a range check, whichever way the rest is filled.
    if (profile.Family == mfDorna) items.push_back(CrystalItemText(DornaInternalReference, separator));
    if (state.IntegerOscOnly)
        AppendWholeMegahertz(items, profile, separator);
    else
        AppendCatalogue(items, profile, user, separator);
    return items;
}

std::vector<std::string> FillCrystalList(const TCalculatorState& state, const TUserOscStore& user) {
    return FillCrystalList(state, user, DecimalSeparator());
}

}  // namespace karvon
