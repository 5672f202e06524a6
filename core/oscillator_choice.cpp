/*
 * Turns an oscillator value, or an item's text read into one, into the candidate and bus tables of
 * the shared state and returns the advisories to show. The advisories depend on family and
 * frequency alone. The search, the sort and the bus table build run in that order, each working on
 * what the one before left in the state.
 */
#include "oscillator_choice.h"

#include "messages.h"
#include "bus_table.h"
#include "candidate_sort.h"
#include "candidate_search.h"
#include "extended.h"
#include "number_text.h"

namespace karvon {

TOscillatorChoice ChoiceAdvisories(TMcuFamily family, float fosc) {
    TOscillatorChoice choice;
    // At 1 MHz under mfKarvon both conditions hold, so both slots are filled, this message first.
    if (UsesInternalReference(fosc)) choice.MessageSlots[choice.MessageCount++] = PeiModeMessage;
    if (family == mfKarvon && (fosc < 4.0f || fosc > 16.0f))
        choice.MessageSlots[choice.MessageCount++] = FrequencyRangesMessage;
    return choice;
}

TOscillatorChoice ChooseOscillatorValue(TCalculatorState& state, float fosc) {
    const TOscillatorChoice choice = ChoiceAdvisories(state.ActiveProfile.Family, fosc);
    state.Fosc = fosc;
    const bool peiMode = UsesInternalReference(fosc);

    if (state.FillTables) {
        state.FillTables(state, peiMode);
        return choice;
    }
    // Both tables end as if zeroed whole first: the choice writes its own
    // slots, and those of the last choice that it leaves are zeroed after.
    const std::int32_t earlierCandidates = state.CandidateCount;
    // Both counts are saved before their reset, since the final zeroing needs the old extents.
    const std::int32_t earlierBuses = state.BusCount;
    state.CandidateCount = 0;
    state.BusCount = 0;
    SearchCandidates(state, peiMode);
    SortCandidates(state.CandidateTable.get(), 0, state.CandidateCount);
    BuildBusTable(state);
    ZeroSlotsLeftFrom(state, earlierCandidates, earlierBuses);
    return choice;
}

float OscillatorValueOf(std::string_view itemText) { return StoreFloat(ParseNumberText(itemText)); }

TOscillatorChoice ChooseOscillator(TCalculatorState& state, std::string_view itemText) {
    return ChooseOscillatorValue(state, OscillatorValueOf(itemText));
}

}  // namespace karvon
