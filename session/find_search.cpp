/*
 * Settles what goes into a nearest-bus sweep and which notes go with its result.
 * FindOscillatorItems changes the calculator state and reads the list back from it; FindNotes
 * works on a finished search, going from each row through its OscPosition to that oscillator's
 * choice and frequency.
 */
#include "find_search.h"

#include <algorithm>

#include "catalogue/crystal_list.h"
#include "refusal.h"
#include "value_texts.h"

namespace karvon {

namespace {

// Dorna's calculation gives no note of its own outside 4 to 16 MHz; this says
// what the internal reference message says of the crystal range.
constexpr std::string_view DornaRangeNote =
    "Dorna: use a 4-16MHz crystal osc. in PEE mode, or the 1MHz Internal Reference in PEI mode.";

}  // namespace

std::vector<std::string> FindOscillatorItems(TCalculatorState& state, bool catalogue, const TUserOscStore& user) {
    // Set before the list is filled from this state, and left set on return.
    state.IntegerOscOnly = catalogue ? 0 : 1;
    std::vector<std::string> items;
    // The linear search keeps the list order, which sorting to drop duplicates would lose.
    for (std::string& item : FillCrystalList(state, user, '.'))
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(std::move(item));
    return items;
}

Extended FindTarget(std::string_view name, const std::string& text, const TFamilyProfile& profile) {
    const Extended target = NamedNumber(name, text);
    // The negated form also refuses a NaN, which fails both comparisons; the two ends of the range
    // are accepted.
    if (!(target >= Widen(profile.BusMin) && target <= Widen(profile.BusMax)))
        throw TRefusal(std::string(name) + ": " + text + " MHz is outside the " + FamilyName(profile.Family) +
                       " bus range, " + MegahertzText(profile.BusMin) + " to " + MegahertzText(profile.BusMax) +
                       " MHz");
    return target;
}

std::vector<std::string_view> FindNotes(const TNearBusSearch& search, TMcuFamily family) {
    std::vector<std::string_view> notes;
    auto addOnce = [&](std::string_view message) {
        if (!message.empty() && std::find(notes.begin(), notes.end(), message) == notes.end())
            notes.push_back(message);
    };
    for (const TNearBus& row : search.Rows) {
        for (std::string_view message : search.Choices[row.OscPosition].Messages()) addOnce(message);
        addOnce(FamilyRangeNote(family, search.Fosc[row.OscPosition]));
    }
    return notes;
}

std::string_view FamilyRangeNote(TMcuFamily family, float fosc) {
    // The internal reference is exempt because the note itself recommends it; both ends of the
    // range count as inside.
    const bool outside = fosc != DornaInternalReference && (fosc < DornaProfile.OscMin || fosc > DornaProfile.OscMax);
    return family == mfDorna && outside ? DornaRangeNote : std::string_view();
}

}  // namespace karvon
