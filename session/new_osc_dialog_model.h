#pragma once
// The add-oscillator dialog's behaviour as plain data, for every front-end.
//
// How a front-end uses it. Keep one model from start-up to exit (the edit's
// text and the value taken from it last survive between openings). Open it
// when the main window asks (TWindowChange::OpensNewOscDialog) and draw
// EditText. Pass each typed character through NewOscKeyFilter before the edit
// takes it and report the edit's text after every change with TypeText. When
// the focus leaves the edit call LeaveEdit (or LeaveEditTowardsCancel when it
// goes to Cancel); OK is PressOk, Enter in the edit PressEnter, Cancel and
// Escape PressCancel, the close box PressCloseBox. Each returns what to do:
// draw the edit's text again, show the error box, show the messages in order,
// put the focus back into the edit, end the opening, close.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/new_oscillator.h"
#include "catalogue/user_osc_store.h"

namespace karvon {

// A character typed into the edit: the ASCII digits and backspace pass, a
// comma or full stop becomes the decimal separator in force, anything else is
// discarded (nullopt). Characters only: the filter never checks the text as a whole.
std::optional<char32_t> NewOscKeyFilter(char32_t typed);

struct TDialogChange {
    bool EditTextChanged = false;
    std::string Error;                  // the error box's text, when the edit's text does not read
    std::vector<std::string> Messages;  // shown in this order, each waited for
    bool FocusToEdit = false;           // where the user can put the text right
    bool EndsOpening = false;           // the step itself disables and hides the dialog, enabling the main window
    bool Closes = false;                // the dialog's modal result closes it
    bool Added = false;                 // a value went to the file
};

class TNewOscDialogModel {
public:
    // loaded: the user's frequencies as read at start, which learn nothing
    // new in this run; file: where an accepted value is appended.
    TNewOscDialogModel(const TUserOscStore& loaded, std::filesystem::path file = UserOscFileName);

    const std::string& EditText() const { return m_editText; }
    float NewOscValue() const { return m_value; }  // MHz, taken at the edit's last exit that read
    bool IsOpen() const { return m_open; }

    TDialogChange Open();
    void TypeText(std::string text) { m_editText = std::move(text); }
    // The exit step: an empty edit reads "0"; the text read becomes the value.
    TDialogChange LeaveEdit();
    // Towards Cancel the text is taken where it reads, quietly where it does not.
    TDialogChange LeaveEditTowardsCancel();
    // OK acts only on the value shown: a text that did not read at the edit's
    // last exit, without its error told, is read again and told now; one that
    // still does not read keeps the dialog open. Otherwise the checks run, the
    // outcome is told and the dialog closes, the value accepted or not.
    TDialogChange PressOk();
    // Enter in the edit takes what was typed, as leaving the edit would, before OK.
    TDialogChange PressEnter();
    // Cancel and Escape: the Cancel step, closed, nothing written.
    TDialogChange PressCancel();
    // The close box: closed as Cancel closes, without the Cancel step.
    TDialogChange PressCloseBox();

private:
    enum class TEditReading { Read, UnreadableTold, UnreadableQuiet };

    TDialogChange ExitStep(bool tell);

    const TUserOscStore& m_loaded;
    std::filesystem::path m_file;
    std::string m_editText = "0";
    float m_value = 0.0f;
    TEditReading m_reading = TEditReading::Read;
    bool m_open = false;
};

}  // namespace karvon
