/*
 * Turns each user step in the dialog into a TDialogChange for the front-end to carry out. Leaving
 * the edit runs ExitStep, which parses the text and records the outcome in m_reading; PressOk goes
 * by that record and hands m_value to AddNewOscillator. The exit must therefore be reported before
 * OK, or OK acts on the earlier reading.
 */
#include "new_osc_dialog_model.h"

#include "core/decimal_separator.h"
#include "core/number_text.h"
#include "value_texts.h"
#include "window_texts.h"

namespace karvon {

std::optional<char32_t> NewOscKeyFilter(char32_t typed) {
    constexpr char32_t Backspace = U'\b';
    if (typed == U',' || typed == U'.') return static_cast<char32_t>(DecimalSeparator());
    // ASCII digits only: other scripts' digits would not read as a number.
    if ((typed >= U'0' && typed <= U'9') || typed == Backspace) return typed;
    return std::nullopt;
}

// The store is held by reference, so it must outlive the model.
TNewOscDialogModel::TNewOscDialogModel(const TUserOscStore& loaded, std::filesystem::path file)
    : m_loaded(loaded), m_file(std::move(file)) {}

TDialogChange TNewOscDialogModel::Open() {
    m_open = true;
    return {};
}

TDialogChange TNewOscDialogModel::ExitStep(bool tell) {
    TDialogChange change;
    if (m_editText.empty()) {
        m_editText.push_back('0');
        change.EditTextChanged = true;
    }
    try {
        // A text that does not parse throws before the assignment, so m_value keeps the last value
        // read.
        m_value = StoreFloat(ParseNumberText(m_editText));
        m_reading = TEditReading::Read;
    } catch (const EConvertError& error) {
        if (!tell) {
            m_reading = TEditReading::UnreadableQuiet;
            return change;
        }
        m_reading = TEditReading::UnreadableTold;
        change.Error = ErrorBoxText(error.what());
        change.FocusToEdit = true;
    }
    return change;
}

TDialogChange TNewOscDialogModel::LeaveEdit() { return ExitStep(true); }

TDialogChange TNewOscDialogModel::LeaveEditTowardsCancel() { return ExitStep(false); }

TDialogChange TNewOscDialogModel::PressOk() {
    TDialogChange change;
    if (m_reading == TEditReading::UnreadableQuiet) change = ExitStep(true);
    // After UnreadableTold this returns an empty change: the dialog stays open and the error is
    // not shown twice.
    if (m_reading != TEditReading::Read) return change;
    const TNewOscResult result = AddNewOscillator(m_value, m_loaded, TNewOscMatch::SameValue, m_file);
    change.Added = result.Outcome == TNewOscOutcome::Added;
    change.Messages.push_back(change.Added ? std::string(NewOscAddedMessage) : result.Message);
    // Pressing OK closes the dialog whatever the step did; only an accepted value ends the opening as well.
    change.EndsOpening = change.Added;
    change.Closes = true;
    m_open = false;
    return change;
}

TDialogChange TNewOscDialogModel::PressEnter() {
    TDialogChange change = LeaveEdit();
    if (m_reading != TEditReading::Read) return change;
    TDialogChange ok = PressOk();
    // PressOk starts a fresh change. With an empty edit, LeaveEdit has just written "0", and
    // without this merge the front-end would not redraw it.
    ok.EditTextChanged = ok.EditTextChanged || change.EditTextChanged;
    return ok;
}

TDialogChange TNewOscDialogModel::PressCancel() {
    TDialogChange change = PressCloseBox();
    // The only difference from the close box; text and value stay for the next opening.
    change.EndsOpening = true;
    return change;
}

TDialogChange TNewOscDialogModel::PressCloseBox() {
    m_open = false;
    TDialogChange change;
    change.Closes = true;
    return change;
}

}  // namespace karvon
