/*
 * Runs the real main window and dialog inside the test's thread and reads the results back from
 * their controls. Every test gets a folder of its own as the current folder, and Restart builds
 * new windows over a new state, as a new start of the program would. Actions on the main window
 * are sent straight to it, but the dialog runs a message loop of its own, so RunDialog queues its
 * actions beforehand and a message hook turns them into input one at a time. The queue behind that
 * hook is shared by the whole file, so only one dialog run can be under way.
 */
#include "tests/win/window_fixture.h"

#include <commctrl.h>

#include <deque>
#include <random>

#include "core/decimal_separator.h"
#include "win/control_ids.h"
#include "win/wide_text.h"

namespace karvon::win {

std::vector<std::string> TRecordingSink::Texts() const {
    std::vector<std::string> texts;
    for (const TToldMessage& told : Told)
        texts.push_back(told.Text);
    return texts;
}

void WindowTest::SetUpTestSuite() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

void WindowTest::SetUp() {
    namespace fs = std::filesystem;
    std::random_device random;
    // The random number keeps runs side by side out of each other's folders; the oscillator file
    // has a relative name and so lands in this one.
    m_folder = fs::temp_directory_path() / ("karvon-win-test-" + std::to_string(random()));
    fs::create_directories(m_folder);
    m_previousFolder = fs::current_path();
    fs::current_path(m_folder);
    SetDecimalSeparator('.');
    Restart();
}

void WindowTest::TearDown() {
    m_dialog.reset();
    m_main.reset();
    // The folder must be left before it is removed, since Windows does not delete a process's
    // current folder.
    std::filesystem::current_path(m_previousFolder);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void WindowTest::Restart() {
    // The windows go before the state and the store they were given, the dialog before the main
    // window it was created on. The recorded messages are kept, so a test that counts them clears
    // them itself.
    m_dialog.reset();
    m_main.reset();
    m_state = std::make_unique<TCalculatorState>();
    m_userOscillators = {};
    HINSTANCE instance = GetModuleHandleW(nullptr);
    m_main = std::make_unique<TMainWindow>(instance, m_messages, *m_state, m_userOscillators);
    m_dialog = std::make_unique<TNewOscDialog>(instance, m_main->Handle(), m_messages, m_userOscillators);
    m_main->SetNewOscDialog(m_dialog.get());
    m_messages.MainWindow = m_main->Handle();
    ShowWindow(m_main->Handle(), SW_SHOWNORMAL);
    UpdateWindow(m_main->Handle());
}

std::wstring WindowTest::TextOf(HWND control) const { return WindowText(control); }

std::vector<std::string> WindowTest::ListTexts(int listId) const {
    HWND list = Control(listId);
    std::vector<std::string> texts;
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The length leaves out the closing null that CB_GETLBTEXT also writes; it falls on the
        // string's own terminator.
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        texts.push_back(Narrow(text));
    }
    return texts;
}

int WindowTest::ChosenIndex(int listId) const {
    return static_cast<int>(SendMessageW(Control(listId), CB_GETCURSEL, 0, 0));
}

std::vector<std::string> WindowTest::ResultTexts() const {
    std::vector<std::string> texts;
    for (int id : {SynEditId, RefEditId, PostEditId, FvcoEditId, FrefEditId, LockTimeEditId, FdivEditId})
        texts.push_back(Narrow(TextOf(Control(id))));
    return texts;
}

bool WindowTest::Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The background the box is painted on: what the window answers the box's
// own question before it paints.
COLORREF WindowTest::FdivBackground() const {
    HWND box = Control(FdivEditId);
    HDC dc = GetDC(box);
    // A disabled edit box asks for its colours with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT. The
    // brush fills the box and the background colour lies behind the letters, so the two must
    // agree.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(m_main->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    const COLORREF background = GetBkColor(dc);
    ReleaseDC(box, dc);
    LOGBRUSH brushColor{};
    GetObjectW(brush, sizeof brushColor, &brushColor);
    EXPECT_EQ(brushColor.lbColor, background) << "the box's brush and its text background differ";
    return brushColor.lbColor;
}

void WindowTest::Pick(int listId, const std::string& text) {
    const auto index = SendMessageW(Control(listId), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(Wide(text).c_str()));
    // A failed ASSERT ends only Pick: the test is marked as failed, but its next lines still run.
    ASSERT_NE(index, CB_ERR) << text << " is not in the list";
    PickAt(listId, static_cast<int>(index));
}

void WindowTest::PickAt(int listId, int position) {
    HWND list = Control(listId);
    // The keyboard's pick: the list moves its choice and tells its window.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    // CB_SETCURSEL does not notify the parent, so the notification is sent by hand.
    SendMessageW(m_main->Handle(), WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void WindowTest::Click(int buttonId) { SendMessageW(Control(buttonId), BM_CLICK, 0, 0); }

bool WindowTest::PressCtrlC() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as held down. It is cleared again below, or later keys would count
    // as pressed with Ctrl.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg{m_main->Handle(), WM_KEYDOWN, 'C', 1, 0, {}};
    const bool taken = m_main->TranslateKeys(msg);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    return taken;
}

std::vector<WindowTest::TAction> WindowTest::Typed(const std::string& text) {
    std::vector<TAction> actions;
    for (char c : text)
        actions.push_back({TInputKind::Character, static_cast<WPARAM>(static_cast<unsigned char>(c))});
    return actions;
}

namespace {

// A user action waiting in the queue; when the dialog's loop takes it, it
// becomes what the user's keyboard or mouse would have sent at that moment:
// a key goes to the control that has the focus then.
constexpr UINT ActionMessage = WM_APP + 100;

HWND OpenDialog = nullptr;
bool DialogTimedOut = false;
// The actions not given yet: one waits in the queue at a time.
std::deque<WindowTest::TAction> ActionsToCome;

void PostNextAction() {
    if (ActionsToCome.empty())
        return;
    const WindowTest::TAction action = ActionsToCome.front();
    ActionsToCome.pop_front();
    PostMessageW(OpenDialog, ActionMessage, action.Code, static_cast<LPARAM>(action.Kind));
}

LRESULT CALLBACK TurnIntoInput(int code, WPARAM removal, LPARAM message) {
    auto& msg = *reinterpret_cast<MSG*>(message);
    // The hook also sees messages that are only looked at; an action is turned into input, and the
    // next one posted, only when it leaves the queue.
    if (code == HC_ACTION && removal == PM_REMOVE && msg.message == ActionMessage) {
        MSG posted;
        if (PeekMessageW(&posted, nullptr, 0, 0, PM_NOREMOVE | PM_QS_POSTMESSAGE)) {
            // The dialog has posted work of its own (the edit's exit step): a
            // user acts after it has been done, so the action waits behind it.
            PostMessageW(msg.hwnd, ActionMessage, msg.wParam, msg.lParam);
            // WM_NULL does nothing when dispatched, so this round of the loop passes without
            // input.
            msg.message = WM_NULL;
            return CallNextHookEx(nullptr, code, removal, message);
        }
        HWND dialog = msg.hwnd;
        switch (static_cast<WindowTest::TInputKind>(msg.lParam)) {
        case WindowTest::TInputKind::Key:
            msg = {GetFocus(), WM_KEYDOWN, msg.wParam, 1, msg.time, msg.pt};
            break;
        case WindowTest::TInputKind::Character:
            msg = {GetFocus(), WM_CHAR, msg.wParam, 1, msg.time, msg.pt};
            break;
        case WindowTest::TInputKind::ClickButton:
            // A click presses the button, which takes the focus, and releases it.
            msg = {GetDlgItem(dialog, static_cast<int>(msg.wParam)), BM_CLICK, 0, 0, msg.time, msg.pt};
            break;
        case WindowTest::TInputKind::CloseBox:
            msg = {dialog, WM_SYSCOMMAND, SC_CLOSE, 0, msg.time, msg.pt};
            break;
        }
        PostNextAction();
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

// A dialog that the actions do not close would hold the test for ever.
void CALLBACK CloseForgottenDialog(HWND, UINT, UINT_PTR, DWORD) {
    DialogTimedOut = true;
    PostMessageW(OpenDialog, WM_CLOSE, 0, 0);
}

}  // namespace

void WindowTest::RunDialog(const std::vector<TAction>& actions, std::optional<TAction> whileOpen) {
    // The hook covers this thread alone, so its procedure needs no module handle.
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, TurnIntoInput, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    OpenDialog = m_dialog->Handle();
    ActionsToCome.assign(actions.begin(), actions.end());
    if (whileOpen)
        ActionsToCome.push_back(*whileOpen);
    // The first action is posted before the click, because the click returns only when the dialog
    // has closed.
    PostNextAction();
    DialogTimedOut = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10000, CloseForgottenDialog);
    Click(NewOscButtonId);
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook);
    EXPECT_FALSE(DialogTimedOut) << "the actions left the dialog open";
    MSG left;
    // Actions may be left in both places. If Enter closes the dialog, a whileOpen Cancel has
    // already been posted when Enter was taken: none in ActionsToCome, one in the queue, so 1.
    // Taking it out keeps it from the next run.
    std::size_t leftActions = ActionsToCome.size();
    while (PeekMessageW(&left, nullptr, ActionMessage, ActionMessage, PM_REMOVE))
        ++leftActions;
    ActionsToCome.clear();
    // Only whileOpen may be left: the dialog closed before it.
    EXPECT_LE(leftActions, whileOpen ? 1u : 0u) << "the dialog closed before every action had come";
}

}  // namespace karvon::win
