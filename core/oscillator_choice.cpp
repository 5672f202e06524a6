#include "oscillator_choice.h"

#include <algorithm>

#include "advisory_messages.h"
#include "bus_table.h"
#include "candidate_search.h"
#include "extended.h"
#include "number_text.h"

namespace karvon {

namespace {

void ZeroTables(TCalculatorState& state) {
    std::fill_n(state.CandidateTable.get(), TableCapacity, ZeroSlot);
    std::fill_n(state.BusTable.get(), TableCapacity, ZeroSlot);
    state.CandidateCount = 0;
}

}  // namespace

TOscillatorChoice ChooseOscillatorValue(TCalculatorState& state, float fosc) {
    TOscillatorChoice choice;
    state.Fosc = fosc;

    bool peiMode = false;
    if (state.Fosc == 1.0f) {
        choice.MessageSlots[choice.MessageCount++] = PeiModeMessage;
        peiMode = true;
    }
    if (state.ActiveProfile.Family == mfKarvon && (state.Fosc < 4.0f || state.Fosc > 16.0f))
        choice.MessageSlots[choice.MessageCount++] = FrequencyRangesMessage;

    ZeroTables(state);
    SearchCandidates(state, peiMode);
    SortCandidates(state.CandidateTable.get(), 0, state.CandidateCount);
    BuildBusTable(state);
    return choice;
}

TOscillatorChoice ChooseOscillator(TCalculatorState& state, std::string_view itemText) {
    const float fosc = StoreFloat(ParseNumberText(itemText));
    return ChooseOscillatorValue(state, fosc);
}

}  // namespace karvon
