#include "catalogue/crystal_list.h"

#include "catalogue/standard_crystals.h"
#include "core/decimal_separator.h"
#include "core/number_text.h"

namespace karvon {

namespace {

std::string ItemText(double value, char separator) { return FormatFixed(value, OscillatorItemFormat, separator); }

bool InOscRange(const TFamilyProfile& profile, float value) {
    return profile.OscMin <= value && value <= profile.OscMax;
}

void AppendWholeMegahertz(std::vector<std::string>& items, const TFamilyProfile& profile, char separator) {
    for (int n = static_cast<int>(profile.OscMin); Widen(n) <= Widen(profile.OscMax); ++n)
        items.push_back(ItemText(n, separator));
}

void AppendCatalogue(std::vector<std::string>& items, const TFamilyProfile& profile, const TUserOscStore& user,
                     char separator) {
    for (float value : StandardCrystals)
        if (InOscRange(profile, value)) items.push_back(ItemText(value, separator));

    // The user part ends at the first free slot; NaN ends it too, being not greater than zero.
    for (float value : user.UserOscTable) {
        if (!(value > 0.0f)) break;
        if (InOscRange(profile, value)) items.push_back(ItemText(value, separator));
    }
}

}  // namespace

std::vector<std::string> FillCrystalList(const TCalculatorState& state, const TUserOscStore& user, char separator) {
    const TFamilyProfile& profile = state.ActiveProfile;
    std::vector<std::string> items;
    if (profile.Family == mfDorna) items.push_back(ItemText(DornaInternalReference, separator));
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
