#pragma once
// A seeded random sequence of user actions on the main window and the
// add-oscillator dialog, as plain data, and what the window shows after each
// one, as plain data too. Every front-end's test drives its real window with
// the same sequence and compares what it shows, step by step, with what the
// models show (TModelWindow).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "core/family_profile.h"
#include "session/main_window_model.h"
#include "session/new_osc_dialog_model.h"

namespace karvon::testing_support {

enum class TActionKind {
    PickFamily,         // click the radio button of Family
    SwitchIntegerOnly,  // click the whole-MHz check box
    PickOscillator,     // a pick in the oscillator list, as Pick says
    PickBus,            // a pick in the bus list, as Pick says
    AddOscillator,      // "Add New Osc", then the dialog as Dialog says
    About,              // the About button; its box is closed with OK
    Copy,               // Ctrl+C in the main window
};

// How the user picks in a list.
enum class TListMove {
    Item,         // open the list and take the entry at Draw % count (on an empty list: open and close it)
    ChosenAgain,  // open the list and take the chosen entry again (none chosen: open and close it)
    Away,         // open the list and close it with Escape, taking nothing
    Next,         // Down with the focus on the closed list
    Previous,     // Up with the focus on the closed list
};

struct TListPick {
    TListMove Move = TListMove::Item;
    std::uint32_t Draw = 0;
};

// The position the pick asks the model for: outside 0..count-1 where the list takes nothing.
int PickedPosition(const TListPick& pick, int count, int chosen);

// How the user leaves the dialog after typing.
enum class TDialogEnding {
    TabThenOk,    // Tab out of the edit, then click OK
    ClickOk,      // click OK straight from the edit
    Enter,        // Enter in the edit
    Escape,       // Escape in the edit
    ClickCancel,  // click Cancel straight from the edit
    CloseBox,     // the dialog's close box
};

// The dialog opens with its edit focused and its text selected. TypeOver:
// delete the selected text (Delete key) before typing; otherwise press End
// first and type after it. Keys are typed one key each, through the edit's key
// filter and length limit. Where the dialog is still open after Ending (OK
// over a text that does not read), the user clicks Cancel.
struct TDialogInput {
    std::string Keys;
    bool TypeOver = true;
    TDialogEnding Ending = TDialogEnding::ClickOk;
};

struct TUserAction {
    TActionKind Kind = TActionKind::About;
    TMcuFamily Family = mfKarvon;  // PickFamily
    TListPick Pick;                // PickOscillator, PickBus
    TDialogInput Dialog;           // AddOscillator
};

// count actions drawn from seed; the same seed gives the same actions on every platform.
std::vector<TUserAction> RandomActions(std::uint32_t seed, int count);

// The run every front-end's differential test makes.
inline constexpr std::uint32_t DifferentialSeed = 11;
inline constexpr int DifferentialActionCount = 1000;

// One line naming the action, for a failure message.
std::string Describe(const TUserAction& action);

// Saved in myosc.cfg before the start, so that the dialog meets values of the user's own.
inline constexpr std::array<float, 2> SavedUserValues{17.1717f, 41.2345f};

// Writes SavedUserValues as myosc.cfg records to file.
void WriteSavedUserValues(const std::filesystem::path& file);

// What the window shows after an action, and what the action showed on its way.
struct TWindowView {
    TMcuFamily Family = mfKarvon;  // the checked radio button (and its picture)
    bool IntegerOnly = true;       // the check box
    std::vector<std::string> OscItems;
    int ChosenOsc = -1;
    std::vector<std::string> BusItems;
    int ChosenBus = -1;
    std::array<std::string, ResultBoxCount> Results;  // in TResultBox order
    bool FdivWarning = false;                         // FdivEdit red
    std::vector<std::string> Messages;                // the message boxes of the action, in order
    std::vector<std::string> Errors;                  // the error boxes of the action, in order
    std::string Clipboard;                            // the clipboard's text
    std::string DialogText;                           // the dialog edit's text
    bool DialogOpen = false;

    bool operator==(const TWindowView&) const = default;
};

// The first way in which actual differs from expected, in words; empty when it does not.
std::string FirstDifference(const TWindowView& expected, const TWindowView& actual);

// The main window's and the dialog's models, driven as the user drives a window.
class TModelWindow {
public:
    // The calculator state as start-up leaves it; loaded: myosc.cfg as read at
    // start; file: where the dialog appends.
    TModelWindow(const TUserOscStore& loaded, std::filesystem::path file);
    ~TModelWindow();

    // Does the action and returns what the window shows after it.
    TWindowView Do(const TUserAction& action);
    // What the window shows, with no messages.
    TWindowView View() const;

private:
    void Record(const TWindowChange& change);
    void Record(const TDialogChange& change);
    void RunDialog(const TDialogInput& input);

    std::unique_ptr<TCalculatorState> m_state;
    TUserOscStore m_loaded;
    TMainWindowModel m_window;
    TNewOscDialogModel m_dialog;
    std::string m_clipboard;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_errors;
};

}  // namespace karvon::testing_support
