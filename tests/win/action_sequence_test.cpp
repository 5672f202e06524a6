// The window against the models: the same random run of user actions given
// to the real window, as a user gives them, and to the models; after every
// action the window must show what the models show. The fixture brings
// windows.h, which the other Windows headers build on.
#include "tests/win/window_fixture.h"

#include <commctrl.h>

#include <algorithm>

#include "tests/catalogue/myosc_file.h"
#include "tests/session/action_sequence.h"
#include "win/clipboard_text.h"
#include "win/control_ids.h"
#include "win/wide_text.h"
#include "win/window_resources.h"

namespace karvon::win {
namespace {

using namespace karvon::testing_support;

class RandomActionsTest : public WindowTest {
protected:
    void Do(const TUserAction& action);
    TWindowView Shown() const;

private:
    void PickInList(int listId, const TListPick& pick);
    void Notify(int listId, int code);
    static std::vector<TAction> DialogActions(const TDialogInput& input);
    TMcuFamily ShownFamily() const;
};

void RandomActionsTest::Do(const TUserAction& action) {
    m_messages.Told.clear();
    switch (action.Kind) {
    case TActionKind::PickFamily:
        Click(action.Family == mfKarvon ? RadioButtonKarvonId : RadioButtonDornaId);
        break;
    case TActionKind::SwitchIntegerOnly:
        Click(IntegerCheckBoxId);
        break;
    case TActionKind::PickOscillator:
        PickInList(CBoxCrystalsId, action.Pick);
        break;
    case TActionKind::PickBus:
        PickInList(CBoxBusId, action.Pick);
        break;
    case TActionKind::AddOscillator:
        // OK over a text that does not read leaves the dialog open: the user clicks Cancel.
        RunDialog(DialogActions(action.Dialog), ClickOn(IDCANCEL));
        break;
    case TActionKind::About:
        Click(AboutButtonId);
        break;
    case TActionKind::Copy:
        PressCtrlC();
        break;
    }
}

// A list opened and a pick in it, or closed taking nothing, with what the list
// tells its window; Down and Up are the list's own keys, on the closed list.
void RandomActionsTest::PickInList(int listId, const TListPick& pick) {
    HWND list = Control(listId);
    const int chosen = ChosenIndex(listId);
    if (pick.Move == TListMove::Next || pick.Move == TListMove::Previous) {
        // With nothing chosen the Windows list takes its first entry on Up,
        // where the run's user takes nothing: that key is not pressed.
        if (pick.Move == TListMove::Previous && chosen < 0)
            return;
        SetFocus(list);
        SendMessageW(list, WM_KEYDOWN, pick.Move == TListMove::Next ? VK_DOWN : VK_UP, 0);
        return;
    }
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    const int position = PickedPosition(pick, count, chosen);
    Notify(listId, CBN_DROPDOWN);
    if (pick.Move != TListMove::Away && position >= 0 && position < count) {
        PickAt(listId, position);
        Notify(listId, CBN_SELENDOK);
    } else {
        Notify(listId, CBN_SELENDCANCEL);
    }
    Notify(listId, CBN_CLOSEUP);
}

void RandomActionsTest::Notify(int listId, int code) {
    SendMessageW(m_main->Handle(), WM_COMMAND, MAKEWPARAM(listId, code), reinterpret_cast<LPARAM>(Control(listId)));
}

std::vector<WindowTest::TAction> RandomActionsTest::DialogActions(const TDialogInput& input) {
    // The edit's text is selected when the dialog opens.
    std::vector<TAction> actions{Key(input.TypeOver ? VK_DELETE : VK_END)};
    for (const TAction& typed : Typed(input.Keys))
        actions.push_back(typed);
    const std::vector<TAction> ending = [&]() -> std::vector<TAction> {
        switch (input.Ending) {
        case TDialogEnding::TabThenOk: return {Key(VK_TAB), ClickOn(IDOK)};
        case TDialogEnding::ClickOk: return {ClickOn(IDOK)};
        case TDialogEnding::Enter: return {Key(VK_RETURN)};
        case TDialogEnding::Escape: return {Key(VK_ESCAPE)};
        case TDialogEnding::ClickCancel: return {ClickOn(IDCANCEL)};
        case TDialogEnding::CloseBox: return {CloseBox()};
        }
        return {};
    }();
    actions.insert(actions.end(), ending.begin(), ending.end());
    return actions;
}

// The family whose radio button alone is checked and whose picture alone is
// shown; no family where the window shows anything else.
TMcuFamily RandomActionsTest::ShownFamily() const {
    constexpr auto NoFamily = static_cast<TMcuFamily>(0xFF);
    const bool karvon = Checked(RadioButtonKarvonId), dorna = Checked(RadioButtonDornaId);
    if (karvon == dorna || IsWindowVisible(Control(ImageKarvonId)) != karvon ||
        IsWindowVisible(Control(ImageDornaId)) != dorna)
        return NoFamily;
    return karvon ? mfKarvon : mfDorna;
}

TWindowView RandomActionsTest::Shown() const {
    TWindowView view;
    view.Family = ShownFamily();
    view.IntegerOnly = Checked(IntegerCheckBoxId);
    view.OscItems = ListTexts(CBoxCrystalsId);
    view.ChosenOsc = ChosenIndex(CBoxCrystalsId);
    view.BusItems = ListTexts(CBoxBusId);
    view.ChosenBus = ChosenIndex(CBoxBusId);
    const std::vector<std::string> results = ResultTexts();
    std::copy(results.begin(), results.end(), view.Results.begin());
    view.FdivWarning = FdivBackground() == ColorOf(layout::FdivWarningColor);
    for (const TToldMessage& told : m_messages.Told)
        (told.Error ? view.Errors : view.Messages).push_back(told.Text);
    view.Clipboard = Narrow(ClipboardText(m_main->Handle()));
    view.DialogText = Narrow(TextOf(DialogControl(NewOscEditId)));
    view.DialogOpen = IsWindowVisible(m_dialog->Handle()) != FALSE;
    return view;
}

TEST_F(RandomActionsTest, WindowShowsWhatTheModelsShowAfterEveryAction) {
    // The models append to a file of their own, which starts as myosc.cfg does.
    const std::filesystem::path modelFile = "model-myosc.cfg";
    WriteSavedUserValues(UserOscFileName);
    WriteSavedUserValues(modelFile);
    TUserOscStore loaded;
    LoadUserOscillators(loaded, modelFile);
    TModelWindow model(loaded, modelFile);
    Restart();
    PutClipboardText(m_main->Handle(), L"");
    ASSERT_EQ(FirstDifference(model.View(), Shown()), "") << "at the start";

    const std::vector<TUserAction> actions = RandomActions(DifferentialSeed, DifferentialActionCount);
    for (std::size_t step = 0; step < actions.size(); ++step) {
        const TWindowView expected = model.Do(actions[step]);
        Do(actions[step]);
        ASSERT_EQ(FirstDifference(expected, Shown()), "")
            << "after action " << step << ": " << Describe(actions[step]);
    }
    EXPECT_EQ(ReadBytes(UserOscFileName), ReadBytes(modelFile)) << "myosc.cfg differs from the models' file";
}

}  // namespace
}  // namespace karvon::win
