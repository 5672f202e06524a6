#pragma once
// The main window's behaviour as plain data, the same for every front-end:
// the Qt window, the page and a native window only draw it.
//
// How a front-end uses it. Build one model over the calculator state and the
// user's oscillators loaded at start, and draw all it holds: the family (its
// radio button and picture), the whole-MHz check box, both lists with their
// chosen positions (-1: none), the seven result texts and FdivEdit's colour.
// Forward each user action to its operation, unfiltered: a radio button the
// user checks to PickFamily, the check box to SwitchIntegerOnly, every pick in
// a list to PickOscillator / PickBus with the position picked (a pick of the
// chosen entry again is the model's to ignore), "Add New Osc" to
// AddOscillator, "About" to ShowAbout, Ctrl+C to CopyResults. While an
// operation runs, the message callback is called for each message at the
// moment the window shows it, with the parts changed so far: draw those, then
// show the message and wait. The operation returns what changed: redraw those
// parts, then show the error box if the action stopped on an error, put a copy
// on the clipboard, open the dialog if asked.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "core/register_settings.h"

namespace karvon {

// What a front-end draws again after an operation, as bits.
enum TWindowPart : unsigned {
    wpFamily = 1u << 0,       // the radio buttons and the family picture
    wpIntegerOnly = 1u << 1,  // the whole-MHz check box
    wpOscList = 1u << 2,      // the oscillator list's items
    wpOscChoice = 1u << 3,    // its chosen position
    wpBusList = 1u << 4,      // the bus list's items
    wpBusChoice = 1u << 5,    // its chosen position
    wpResults = 1u << 6,      // the seven result texts
    wpFdivWarning = 1u << 7,  // FdivEdit red or white
};

// The seven result boxes, in the order the window writes them.
enum TResultBox { rbSyn, rbRef, rbPost, rbFvco, rbFref, rbLockTime, rbFdiv, ResultBoxCount };

struct TWindowChange {
    unsigned Parts = 0;                    // TWindowPart bits
    std::vector<std::string> Messages;     // shown in this order, each waited for
    std::string Error;                     // the error box's text where the action stopped on an error
    std::optional<std::string> Clipboard;  // what a copy puts on the clipboard
    bool OpensNewOscDialog = false;

    bool Has(TWindowPart part) const { return (Parts & part) != 0; }
    bool None() const { return Parts == 0 && Messages.empty() && Error.empty() && !Clipboard && !OpensNewOscDialog; }
};

// Called for each message as it is shown, with the TWindowPart bits changed so far.
using TMessageShow = std::function<void(std::string_view text, unsigned partsChanged)>;

class TMainWindowModel {
public:
    // The window as construction leaves it: all results empty, the oscillator
    // list of the state in force with nothing chosen.
    TMainWindowModel(TCalculatorState& state, const TUserOscStore& userOscillators, TMessageShow show = {});

    TMcuFamily Family() const { return m_state.ActiveProfile.Family; }
    bool IntegerOnly() const { return m_state.IntegerOscOnly != 0; }
    const std::vector<std::string>& OscItems() const { return m_oscItems; }
    int ChosenOsc() const { return m_chosenOsc; }
    const std::vector<std::string>& BusItems() const { return m_busItems; }
    int ChosenBus() const { return m_chosenBus; }
    const std::array<std::string, ResultBoxCount>& ResultTexts() const { return m_results; }
    bool FdivWarning() const { return m_fdivWarning; }
    bool ResultsOnView() const { return m_shown.has_value(); }  // what Ctrl+C copies

    // The user checks a family's radio button; the one checked already does nothing.
    TWindowChange PickFamily(TMcuFamily family);
    // The user changes the whole-MHz check box.
    TWindowChange SwitchIntegerOnly();
    // The user picks a list position; the chosen one again, or none that the list holds, does nothing.
    TWindowChange PickOscillator(int position);
    TWindowChange PickBus(int position);
    // "Add New Osc": the dialog opens; this window stays as it is, since a
    // new frequency is listed from the next start.
    TWindowChange AddOscillator();
    // "About": the About text.
    TWindowChange ShowAbout();
    // Ctrl+C: the results on view as a C header fragment; nothing on view,
    // nothing copied. withClocks adds the clock, target and error macros: the
    // fragment the command line's settings --format c writes inside its header
    // (the page's copy).
    TWindowChange CopyResults(bool withClocks = false) const;

    // The page's import of a myosc.cfg: its values are listed at once, with
    // all results emptied, where the list shows the user's values.
    TWindowChange TakeUserOscillators(const TUserOscStore& userOscillators);

private:
    struct TShownResults {
        std::string OscText;
        std::string BusText;
        TRegisterSettings Settings;
        TPllCandidate Entry;
    };

    void ClearResults(TWindowChange& change);
    void EmptyResultBoxes(TWindowChange& change);
    void ShowCrystalList(TWindowChange& change);
    void Show(TWindowChange& change, std::string_view message);

    TCalculatorState& m_state;
    TUserOscStore m_userOscillators;
    TMessageShow m_show;
    std::vector<std::string> m_oscItems;
    int m_chosenOsc = -1;
    std::vector<std::string> m_busItems;
    int m_chosenBus = -1;
    std::array<std::string, ResultBoxCount> m_results;
    bool m_fdivWarning = false;
    std::optional<TShownResults> m_shown;
};

}  // namespace karvon
