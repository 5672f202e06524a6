/*
 * Keeps the main window's lists, choices and result boxes, and answers each user action with a
 * TWindowChange that names the parts to redraw and carries messages, an error or clipboard text.
 * The choices form a chain: family and whole-MHz filter give the oscillator list, the oscillator
 * gives the bus list, the bus gives the results. A change at one step empties the steps after it.
 * The calculator state runs alongside, so PickBus depends on what PickOscillator last left there.
 */
#include "main_window_model.h"

#include "catalogue/crystal_list.h"
#include "core/bus_list_text.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "core/register_fragment.h"
#include "exact_clock_error.h"
#include "value_texts.h"
#include "window_texts.h"

namespace karvon {

namespace {

constexpr unsigned AllResults = wpBusList | wpBusChoice | wpResults | wpFdivWarning;

// Refuses -1, the mark for no choice, as well as a position past the end.
bool Holds(const std::vector<std::string>& items, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < items.size();
}

}  // namespace

// The change collected here is dropped; the constructor only brings the lists to their starting
// contents.
TMainWindowModel::TMainWindowModel(TCalculatorState& state, const TUserOscStore& userOscillators, TMessageShow show)
    : m_state(state), m_userOscillators(userOscillators), m_show(std::move(show)) {
    TWindowChange change;
    ClearResults(change);
    ShowCrystalList(change);
}

TWindowChange TMainWindowModel::PickFamily(TMcuFamily family) {
    TWindowChange change;
    if (family == Family()) return change;
    change.Parts |= wpFamily;
    // Must come before ShowCrystalList, which fills the list from this state.
    InstallProfile(m_state, ProfileOf(family));
    ClearResults(change);
    ShowCrystalList(change);
    return change;
}

TWindowChange TMainWindowModel::SwitchIntegerOnly() {
    TWindowChange change;
    ClearResults(change);
    // Flipped before the refill below, which would otherwise list the items of the old filter.
    m_state.IntegerOscOnly = IntegerOnly() ? 0 : 1;
    change.Parts |= wpIntegerOnly;
    ShowCrystalList(change);
    return change;
}

TWindowChange TMainWindowModel::PickOscillator(int position) {
    TWindowChange change;
    // Picking the chosen item again keeps the bus choice and the results.
    if (position == m_chosenOsc || !Holds(m_oscItems, position)) return change;
    m_chosenOsc = position;
    change.Parts |= wpOscChoice;
    // Everything that hangs on the old oscillator goes before the new one is tried, so a failure
    // below cannot leave its buses or results on display.
    m_busItems.clear();
    m_chosenBus = -1;
    change.Parts |= wpBusList | wpBusChoice;
    m_fdivWarning = false;
    change.Parts |= wpFdivWarning;
    EmptyResultBoxes(change);
    TOscillatorChoice choice;
    try {
        choice = ChooseOscillator(m_state, m_oscItems[static_cast<std::size_t>(position)]);
    } catch (const EConvertError& error) {
        // An item written under another decimal separator: the choice stops here.
        change.Error = ErrorBoxText(error.what());
        // The change still reports the emptied parts. The item stays chosen and the bus list stays
        // empty.
        return change;
    }
    for (std::string_view message : choice.Messages()) Show(change, message);
    FillBusListTexts(m_state, m_busItems);
    return change;
}

TWindowChange TMainWindowModel::PickBus(int position) {
    TWindowChange change;
    if (position == m_chosenBus || !Holds(m_busItems, position)) return change;
    m_chosenBus = position;
    change.Parts |= wpBusChoice;
    // The position serves as an index into both m_busItems and the state's BusTable, so the two
    // must keep the same order. m_chosenOsc is valid here, since bus items exist only after an
    // oscillator was chosen.
    const TRegisterSettings settings = ComputeRegisterSettings(m_state, position);
    // A snapshot of what the boxes show, from which CopyResults later builds its text.
    m_shown = TShownResults{m_oscItems[static_cast<std::size_t>(m_chosenOsc)],
                            m_busItems[static_cast<std::size_t>(position)], settings, m_state.BusTable[position]};
    m_results[rbSyn] = settings.SynText;
    m_results[rbRef] = settings.RefText;
    m_results[rbPost] = settings.PostText;
    m_results[rbFvco] = settings.FvcoText;
    m_results[rbFref] = settings.FrefText;
    m_results[rbLockTime] = settings.LockTimeText;
    change.Parts |= wpResults;
    if (settings.HasFdiv) {
        // The warning is off while Show runs and goes on only after it returns; the divider box
        // also keeps its former text until then.
        m_fdivWarning = false;
        change.Parts |= wpFdivWarning;
        if (!settings.FdivWarning.empty()) {
            Show(change, settings.FdivWarning);
            m_fdivWarning = true;
        }
        m_results[rbFdiv] = settings.FdivText;
    } else {
        // Below 1 MHz: "N/A", and the box keeps its colour.
        m_results[rbFdiv] = settings.FdivText;
        Show(change, NvmBelowOneMhzMessage);
    }
    return change;
}

TWindowChange TMainWindowModel::AddOscillator() {
    TWindowChange change;
    change.OpensNewOscDialog = true;
    return change;
}

TWindowChange TMainWindowModel::ShowAbout() {
    TWindowChange change;
    Show(change, AboutText);
    return change;
}

TWindowChange TMainWindowModel::CopyResults(bool withClocks) const {
    TWindowChange change;
    // Before a bus is picked there is nothing to copy, and the change comes back empty.
    if (!m_shown) return change;
    if (!withClocks) {
        change.Clipboard = RegisterFragment(Family(), m_shown->OscText, m_shown->BusText, m_shown->Settings);
        return change;
    }
    // The error is worked out from the decimal texts of the two items, not from rounded
    // frequencies.
    const std::string errorPpb =
        BusItemErrorPpb(Family(), ExactDecimal(m_shown->OscText).Value, m_shown->Entry, m_shown->BusText);
    change.Clipboard = RegisterFragment(Family(), m_shown->OscText, m_shown->BusText, m_shown->Settings,
                                        {.Prefix = {},
                                         .Entry = m_shown->Entry,
                                         .OscValue = {},
                                         .TargetValue = m_shown->BusText,
                                         .ErrorPpb = errorPpb});
    return change;
}

TWindowChange TMainWindowModel::TakeUserOscillators(const TUserOscStore& userOscillators) {
    TWindowChange change;
    m_userOscillators = userOscillators;
    // The whole-MHz list does not contain the user's frequencies, so the current choices can stay.
    // The new store is already kept for the refill when the filter is switched off.
    if (IntegerOnly()) return change;
    ClearResults(change);
    ShowCrystalList(change);
    return change;
}

// Lists and chosen positions are reset together, so no position points into an emptied list.
void TMainWindowModel::ClearResults(TWindowChange& change) {
    m_busItems.clear();
    m_chosenBus = -1;
    m_oscItems.clear();
    m_chosenOsc = -1;
    change.Parts |= wpOscList | wpOscChoice | AllResults;
    EmptyResultBoxes(change);
    m_fdivWarning = false;
}

void TMainWindowModel::EmptyResultBoxes(TWindowChange& change) {
    for (std::string& text : m_results) text.clear();
    // Dropped along with the texts, so CopyResults cannot copy results that are no longer shown.
    m_shown.reset();
    change.Parts |= wpResults;
}

void TMainWindowModel::ShowCrystalList(TWindowChange& change) {
    m_oscItems = FillCrystalList(m_state, m_userOscillators);
    m_chosenOsc = -1;
    change.Parts |= wpOscList | wpOscChoice;
}

void TMainWindowModel::Show(TWindowChange& change, std::string_view message) {
    change.Messages.emplace_back(message);
    // The callback gets the parts changed so far, so callers must mark a part before showing a
    // message that depends on it. Without a callback the message travels only in the change.
    if (m_show) m_show(message, change.Parts);
}

}  // namespace karvon
