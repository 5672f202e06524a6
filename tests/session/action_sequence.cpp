/*
 * Turns a seed into a repeatable list of user actions, plays them on a model of the window and its
 * dialog, and names the first point where two views of the window differ. RandomActions makes the
 * list, and TModelWindow::Do applies one action at a time, passing each change the window or
 * dialog returns through Record. The view Do returns holds the messages and errors of that action
 * alone, while the clipboard text carries over from earlier actions. Expected and actual views
 * then meet in FirstDifference, and Describe puts an action into words.
 */
#include "action_sequence.h"

#include <random>
#include <sstream>

#include "../catalogue/myosc_file.h"
#include "layout/form_layout.h"

namespace karvon::testing_support {

namespace {

// Typed into the dialog: new, standard, user, out-of-range and unreadable
// texts, texts too long for the edit, and keys that the filter drops or turns
// into the decimal separator.
const std::vector<std::string> TypedTexts{
    "13",   "31",   "22.1184", "2",   "50",  "60",  "1.99", "50.01",         "14.31818", "12",  "17.1717",
    "41.2345", "1.2.3", "",   ".",   "7,5", "abc", "-5",   "1e1", "0",   "1234567890123", "4..", " 8 ", "3,,",
};

// The one source of chance for a sequence. Adding, removing or reordering a draw anywhere below
// changes what a given seed produces from that point on.
class TDraw {
public:
    explicit TDraw(std::uint32_t seed) : m_engine(seed) {}
    // Modulo, not a distribution: the standard fixes mt19937's output but not the distributions'.
    std::uint32_t Below(std::uint32_t bound) { return m_engine() % bound; }
    // Full 32-bit value, for when the bound is not known yet: PickedPosition reduces it once the
    // length of the list is known.
    std::uint32_t Any() { return m_engine(); }

private:
    std::mt19937 m_engine;
};

// Gives a whole part from 0 to 60 with zero to four decimals, so values such as "7", "60.5" or
// "0.0312" can come up.
std::string RandomNumberText(TDraw& draw) {
    std::string text = std::to_string(draw.Below(61));
    const std::uint32_t decimals = draw.Below(5);
    if (decimals > 0) {
        // Adding 10000 and cutting off the leading 1 keeps the zeros in front: a draw of 42
        // becomes "10042", then "0042", and with two decimals the text ends in ".00".
        std::string digits = std::to_string(10000 + draw.Below(10000)).substr(1);
        text += '.' + digits.substr(0, decimals);
    }
    return text;
}

// Repeats in the table are the weights: of eleven slots Item has six, ChosenAgain two and the
// others one each. The Draw field is filled for every move, though only Item uses it.
TListPick RandomPick(TDraw& draw) {
    static constexpr TListMove Moves[] = {TListMove::Item, TListMove::Item,       TListMove::Item,
                                          TListMove::Item, TListMove::Item,       TListMove::Item,
                                          TListMove::Next, TListMove::Previous,   TListMove::ChosenAgain,
                                          TListMove::ChosenAgain, TListMove::Away};
    const TListMove move = Moves[draw.Below(std::size(Moves))];
    // A third of the picks take one of the first two entries: the lowest
    // oscillators (2.2000, whose FDIV fits no flash clock) and buses (below 1 MHz).
    return {move, draw.Below(3) == 0 ? draw.Below(2) : draw.Any()};
}

// One text in three is a random number, the rest come from TypedTexts, and three in four replace
// what the edit holds.
TDialogInput RandomDialogInput(TDraw& draw) {
    TDialogInput input;
    input.Keys = draw.Below(3) == 0 ? RandomNumberText(draw) : TypedTexts[draw.Below(TypedTexts.size())];
    input.TypeOver = draw.Below(4) != 0;
    // The cast needs the endings to be numbered 0 to 5 without gaps. An ending added after them
    // would not be drawn until the bound grows too.
    input.Ending = static_cast<TDialogEnding>(draw.Below(6));
    return input;
}

const char* MoveName(TListMove move) {
    switch (move) {
        case TListMove::Item: return "item";
        case TListMove::ChosenAgain: return "the chosen entry again";
        case TListMove::Away: return "nothing (Escape)";
        case TListMove::Next: return "Down";
        case TListMove::Previous: return "Up";
    }
    return "?";
}

const char* EndingName(TDialogEnding ending) {
    switch (ending) {
        case TDialogEnding::TabThenOk: return "Tab, OK";
        case TDialogEnding::ClickOk: return "OK";
        case TDialogEnding::Enter: return "Enter";
        case TDialogEnding::Escape: return "Escape";
        case TDialogEnding::ClickCancel: return "Cancel";
        case TDialogEnding::CloseBox: return "close box";
    }
    return "?";
}

// The draw is shown for Item alone because PickedPosition ignores it for the other moves.
std::string DescribePick(const char* list, const TListPick& pick) {
    std::string text = std::string("pick in ") + list + ": " + MoveName(pick.Move);
    if (pick.Move == TListMove::Item) text += " draw " + std::to_string(pick.Draw);
    return text;
}

// A line break becomes a visible \n, which keeps a reported difference on one line. Other
// characters pass unchanged.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    return quoted + '"';
}

// A size above 1 means something already follows the bracket. Even an empty text adds its two
// quotes, so "a" and "" give ["a", ""].
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined = "[";
    for (const std::string& text : texts) joined += (joined.size() > 1 ? ", " : "") + Quoted(text);
    return joined + ']';
}

// Compares the lengths first, which lets the loop index both lists, then reports only the first
// unequal item. An empty result means equal, as in the helpers below.
std::string ListDifference(const char* name, const std::vector<std::string>& expected,
                           const std::vector<std::string>& actual) {
    if (expected.size() != actual.size())
        return std::string(name) + ": " + std::to_string(actual.size()) + " items, expected " +
               std::to_string(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i])
            return std::string(name) + " item " + std::to_string(i) + ": " + Quoted(actual[i]) + ", expected " +
                   Quoted(expected[i]);
    return {};
}

// T has to support both == and <<, and both arguments must have the same type. A bool prints as 0
// or 1.
template <typename T>
std::string ValueDifference(const char* name, const T& expected, const T& actual) {
    if (expected == actual) return {};
    std::ostringstream text;
    text << name << ": " << actual << ", expected " << expected;
    return text.str();
}

std::string TextDifference(const char* name, const std::string& expected, const std::string& actual) {
    return expected == actual ? std::string() : std::string(name) + ": " + Quoted(actual) + ", expected " + Quoted(expected);
}

// Order and number of the boxes count as well as their texts, and both lists are printed whole.
std::string BoxesDifference(const char* name, const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    return expected == actual ? std::string() : std::string(name) + ": " + Joined(actual) + ", expected " + Joined(expected);
}

}  // namespace

// Turns a move into a list position that may lie outside the list. With 5 entries, a draw of 7
// gives 2, Away gives 5, Next from the last entry also gives 5, and Previous from the first gives
// -1. The callers pass such positions on without clamping.
int PickedPosition(const TListPick& pick, int count, int chosen) {
    switch (pick.Move) {
        // The remainder is taken unsigned, since a draw above the int range would otherwise turn
        // negative. An empty list gives -1 instead of a division by zero.
        case TListMove::Item: return count == 0 ? -1 : static_cast<int>(pick.Draw % static_cast<std::uint32_t>(count));
        case TListMove::ChosenAgain: return chosen;
        case TListMove::Away: return count;
        case TListMove::Next: return chosen + 1;
        case TListMove::Previous: return chosen - 1;
    }
    return -1;
}

// The count plays no part in the draws, so a shorter run is the beginning of a longer one with the
// same seed.
std::vector<TUserAction> RandomActions(std::uint32_t seed, int count) {
    TDraw draw(seed);
    std::vector<TUserAction> actions;
    for (int i = 0; i < count; ++i) {
        TUserAction action;
        // Of twenty values, five pick an oscillator, four a bus, two a family, two click the check
        // box, one opens About, two copy, and the remaining 16 to 19 open the dialog.
        switch (draw.Below(20)) {
            case 0: case 1: case 2: case 3: case 4:
                action.Kind = TActionKind::PickOscillator;
                action.Pick = RandomPick(draw);
                break;
            case 5: case 6: case 7: case 8:
                action.Kind = TActionKind::PickBus;
                action.Pick = RandomPick(draw);
                break;
            case 9: case 10:
                action.Kind = TActionKind::PickFamily;
                action.Family = draw.Below(2) == 0 ? mfKarvon : mfDorna;
                break;
            case 11: case 12: action.Kind = TActionKind::SwitchIntegerOnly; break;
            case 13: action.Kind = TActionKind::About; break;
            case 14: case 15: action.Kind = TActionKind::Copy; break;
            default:
                action.Kind = TActionKind::AddOscillator;
                action.Dialog = RandomDialogInput(draw);
                break;
        }
        actions.push_back(action);
    }
    return actions;
}

std::string Describe(const TUserAction& action) {
    switch (action.Kind) {
        case TActionKind::PickFamily: return action.Family == mfKarvon ? "click Karvon" : "click Dorna";
        case TActionKind::SwitchIntegerOnly: return "click the whole-MHz check box";
        case TActionKind::PickOscillator: return DescribePick("the oscillator list", action.Pick);
        case TActionKind::PickBus: return DescribePick("the bus list", action.Pick);
        case TActionKind::AddOscillator:
            return std::string("Add New Osc: ") + (action.Dialog.TypeOver ? "type over " : "type after ") +
                   Quoted(action.Dialog.Keys) + ", " + EndingName(action.Dialog.Ending);
        case TActionKind::About: return "About";
        case TActionKind::Copy: return "Ctrl+C";
    }
    return "?";
}

void WriteSavedUserValues(const std::filesystem::path& file) {
    WriteMyosc(file, std::vector<float>(SavedUserValues.begin(), SavedUserValues.end()));
}

// Builds every difference, then returns the first that is not empty, so the order below is the
// order of reporting: a wrong family or list is named before the result boxes that may follow from
// it. Equal views give an empty text.
std::string FirstDifference(const TWindowView& expected, const TWindowView& actual) {
    // Names stand in the order of the Results indexes. One too few would leave a null pointer,
    // which TextDifference cannot make a string from.
    static constexpr const char* ResultNames[ResultBoxCount] = {"SynEdit", "RefEdit",      "PostEdit", "FvcoEdit",
                                                                "FrefEdit", "LockTimeEdit", "FdivEdit"};
    std::vector<std::string> differences{
        ValueDifference("family", static_cast<int>(expected.Family), static_cast<int>(actual.Family)),
        ValueDifference("whole-MHz check box", expected.IntegerOnly, actual.IntegerOnly),
        ListDifference("oscillator list", expected.OscItems, actual.OscItems),
        ValueDifference("chosen oscillator", expected.ChosenOsc, actual.ChosenOsc),
        ListDifference("bus list", expected.BusItems, actual.BusItems),
        ValueDifference("chosen bus", expected.ChosenBus, actual.ChosenBus)};
    for (int box = 0; box < ResultBoxCount; ++box)
        differences.push_back(TextDifference(ResultNames[box], expected.Results[box], actual.Results[box]));
    differences.push_back(ValueDifference("FDIV warning (red)", expected.FdivWarning, actual.FdivWarning));
    differences.push_back(BoxesDifference("messages", expected.Messages, actual.Messages));
    differences.push_back(BoxesDifference("error boxes", expected.Errors, actual.Errors));
    differences.push_back(TextDifference("clipboard", expected.Clipboard, actual.Clipboard));
    differences.push_back(TextDifference("dialog edit", expected.DialogText, actual.DialogText));
    differences.push_back(ValueDifference("dialog open", expected.DialogOpen, actual.DialogOpen));
    for (const std::string& difference : differences)
        if (!difference.empty()) return difference;
    return {};
}

// Members are initialised in the order the class declares them, so m_state and m_loaded must be
// declared before the window and dialog built from them.
TModelWindow::TModelWindow(const TUserOscStore& loaded, std::filesystem::path file)
    : m_state(std::make_unique<TCalculatorState>()),
      m_loaded(loaded),
      m_window(*m_state, m_loaded),
      m_dialog(m_loaded, std::move(file)) {}

// Defined here, where TCalculatorState is a complete type, as deleting it through the unique_ptr
// requires.
TModelWindow::~TModelWindow() = default;

// A pick's position is worked out from the list and choice as they stand before the action.
TWindowView TModelWindow::Do(const TUserAction& action) {
    m_messages.clear();
    m_errors.clear();
    switch (action.Kind) {
        case TActionKind::PickFamily: Record(m_window.PickFamily(action.Family)); break;
        case TActionKind::SwitchIntegerOnly: Record(m_window.SwitchIntegerOnly()); break;
        case TActionKind::PickOscillator:
            Record(m_window.PickOscillator(
                PickedPosition(action.Pick, static_cast<int>(m_window.OscItems().size()), m_window.ChosenOsc())));
            break;
        case TActionKind::PickBus:
            Record(m_window.PickBus(
                PickedPosition(action.Pick, static_cast<int>(m_window.BusItems().size()), m_window.ChosenBus())));
            break;
        case TActionKind::AddOscillator: {
            const TWindowChange change = m_window.AddOscillator();
            // Recorded before the dialog runs, so the window's own messages come ahead of the
            // dialog's.
            Record(change);
            if (change.OpensNewOscDialog) RunDialog(action.Dialog);
            break;
        }
        case TActionKind::About: Record(m_window.ShowAbout()); break;
        case TActionKind::Copy: Record(m_window.CopyResults()); break;
    }
    // View leaves Messages and Errors empty; they are filled in here.
    TWindowView view = View();
    view.Messages = m_messages;
    view.Errors = m_errors;
    return view;
}

TWindowView TModelWindow::View() const {
    TWindowView view;
    view.Family = m_window.Family();
    view.IntegerOnly = m_window.IntegerOnly();
    view.OscItems = m_window.OscItems();
    view.ChosenOsc = m_window.ChosenOsc();
    view.BusItems = m_window.BusItems();
    view.ChosenBus = m_window.ChosenBus();
    view.Results = m_window.ResultTexts();
    view.FdivWarning = m_window.FdivWarning();
    view.Clipboard = m_clipboard;
    view.DialogText = m_dialog.EditText();
    view.DialogOpen = m_dialog.IsOpen();
    return view;
}

void TModelWindow::Record(const TWindowChange& change) {
    m_messages.insert(m_messages.end(), change.Messages.begin(), change.Messages.end());
    if (!change.Error.empty()) m_errors.push_back(change.Error);
    // Tests whether a text is present, not whether it has characters; without one the earlier
    // clipboard stays.
    if (change.Clipboard) m_clipboard = *change.Clipboard;
}

// Errors and messages go to separate lists, so their order relative to each other is not kept.
void TModelWindow::Record(const TDialogChange& change) {
    if (!change.Error.empty()) m_errors.push_back(change.Error);
    m_messages.insert(m_messages.end(), change.Messages.begin(), change.Messages.end());
}

// Plays one whole visit to the dialog, from opening to closing, recording what each step returns.
void TModelWindow::RunDialog(const TDialogInput& input) {
    Record(m_dialog.Open());
    // The keys as the edit takes them: through the filter, up to its length limit.
    std::string text = input.TypeOver ? std::string() : m_dialog.EditText();
    // The cast to unsigned char keeps bytes above 127 from reaching the filter as negative values.
    for (char key : input.Keys) {
        const std::optional<char32_t> typed = NewOscKeyFilter(static_cast<unsigned char>(key));
        if (!typed) continue;
        // A backspace works even when the edit is full, making room for later keys; on an empty
        // text it does nothing.
        if (*typed == U'\b') {
            if (!text.empty()) text.pop_back();
        } else if (text.size() < static_cast<std::size_t>(layout::NewOscMaxLength)) {
            text += static_cast<char>(*typed);
        }
    }
    m_dialog.TypeText(text);
    switch (input.Ending) {
        case TDialogEnding::TabThenOk: {
            const TDialogChange tab = m_dialog.LeaveEdit();
            Record(tab);
            // A text that does not read keeps the focus in the edit, which the click on OK leaves again.
            if (tab.FocusToEdit) Record(m_dialog.LeaveEdit());
            Record(m_dialog.PressOk());
            break;
        }
        case TDialogEnding::ClickOk:
            Record(m_dialog.LeaveEdit());
            Record(m_dialog.PressOk());
            break;
        // Enter and Escape go straight to their handlers without a LeaveEdit step, unlike the
        // clicks on OK and Cancel.
        case TDialogEnding::Enter: Record(m_dialog.PressEnter()); break;
        case TDialogEnding::Escape: Record(m_dialog.PressCancel()); break;
        case TDialogEnding::ClickCancel:
            Record(m_dialog.LeaveEditTowardsCancel());
            Record(m_dialog.PressCancel());
            break;
        case TDialogEnding::CloseBox: Record(m_dialog.PressCloseBox()); break;
    }
    // OK over a text that does not read leaves the dialog open, the focus in the edit.
    if (m_dialog.IsOpen()) {
        // Without these calls the dialog would still be open in the view that Do returns and when
        // the next action starts.
        Record(m_dialog.LeaveEditTowardsCancel());
        Record(m_dialog.PressCancel());
    }
}

}  // namespace karvon::testing_support
