/*
 * Runs a modal dialog around a window that is built once, hidden and disabled; ShowModal gives
 * each opening its own message loop. Input goes from the window procedure to Handle and on to
 * m_model, and the model's answer to a click or an exit goes to Apply, which updates the edit, the
 * boxes and the focus. The loop ends when m_model.IsOpen() turns false. Leaving the edit takes two
 * steps: EditProc records and posts it, RunPendingExit carries it out, and OkClick and CancelClick
 * run it first if it is still waiting.
 */
#include "win/new_osc_dialog.h"

#include <commctrl.h>

#include <stdexcept>

#include "win/control_ids.h"
#include "win/message_sink.h"
#include "win/owned_window_proc.h"
#include "win/wide_text.h"

namespace karvon::win {

namespace {

constexpr const wchar_t* WindowClassName = L"KarvonCalcNewOscDialog";
constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
// Posted when the focus leaves the edit, so that the exit step's error box
// opens after the focus has moved, not inside the move.
constexpr UINT EditExitMessage = WM_APP + 1;

// Index i means the same control here, in PlaceIds and in the styles and classes of
// CreateControls: 0 the edit, 1 OK, 2 Cancel, 3 the label. It is also the creation order, which
// sets the Tab order.
const layout::TControlPlace* const Places[] = {&layout::NewOscEdit, &layout::OkButton, &layout::CancelButton,
                                               &layout::NewOscLabel};
constexpr int PlaceIds[] = {NewOscEditId, IDOK, IDCANCEL, NewOscLabelId};

}  // namespace

TNewOscDialog::TNewOscDialog(HINSTANCE instance, HWND owner, TMessageSink& messages,
                             const TUserOscStore& userOscillators)
    : m_instance(instance), m_owner(owner), m_messages(messages), m_model(userOscillators) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // OwnedWindowProc fills m_window at WM_NCCREATE, so the messages that follow during creation
    // can already use it in Handle.
    windowClass.lpfnWndProc = OwnedWindowProc<TNewOscDialog, &TNewOscDialog::m_window, &TNewOscDialog::Handle>;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = m_brushes.Window.Get();
    windowClass.lpszClassName = WindowClassName;
    RegisterClassExW(&windowClass);
    m_window = CreateWindowExW(WindowExStyle, WindowClassName, Wide(layout::NewOscFormCaption).c_str(),
                               WindowStyle | WS_DISABLED, 0, 0, layout::NewOscFormClientSize.Width,
                               layout::NewOscFormClientSize.Height, owner, nullptr, instance, this);
    if (!m_window)
        throw std::runtime_error("The add-oscillator dialog cannot be created");
    // The controls come first, because LayOut looks them up by id.
    CreateControls();
    LayOut(static_cast<int>(GetDpiForWindow(m_window)));
    SetText(Control(NewOscEditId), m_model.EditText());
}

TNewOscDialog::~TNewOscDialog() {
    // The system destroys an owned window along with its owner, so the handle may already be stale
    // here.
    if (m_window && IsWindow(m_window)) {
        // With the link cleared, the messages sent during destruction go to the default procedure
        // and not to Handle.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    // Whatever ended the program, the main window stays usable.
    if (IsWindow(m_owner))
        EnableWindow(m_owner, TRUE);
}

void TNewOscDialog::CreateControls() {
    const DWORD styles[] = {ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, BS_DEFPUSHBUTTON | WS_TABSTOP,
                            BS_PUSHBUTTON | WS_TABSTOP, SS_LEFT};
    const wchar_t* classes[] = {WC_EDITW, WC_BUTTONW, WC_BUTTONW, WC_STATICW};
    for (int i = 0; i < 4; ++i)
        CreateWindowExW(i == 0 ? WS_EX_CLIENTEDGE : 0, classes[i], Wide(Places[i]->Caption).c_str(),
                        WS_CHILD | WS_VISIBLE | styles[i], 0, 0, Places[i]->Width, Places[i]->Height, m_window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(PlaceIds[i])), m_instance, nullptr);
    HWND edit = Control(NewOscEditId);
    // The limit holds for what the user types or pastes, not for text the program sets.
    SendMessageW(edit, EM_SETLIMITTEXT, layout::NewOscMaxLength, 0);
    SetWindowSubclass(edit, EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

// Sets everything that depends on the pixel density: the font, the controls' places and the outer
// size. It runs at construction and again when the dpi changes, so it must not rely on earlier
// sizes.
void TNewOscDialog::LayOut(int dpi) {
    m_scale.Dpi = dpi;
    m_font = TGdiObject<HFONT>(MakeWindowFont(m_scale, layout::WindowFontHeight));
    for (int i = 0; i < 4; ++i) {
        HWND control = Control(PlaceIds[i]);
        const RECT place = m_scale.WindowRect(*Places[i]);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame{0, 0, m_scale(layout::NewOscFormClientSize.Width), m_scale(layout::NewOscFormClientSize.Height)};
    // Grows the client rectangle to the outer one, whose left and top become negative. A client
    // width of 200 with 3-pixel borders becomes -3 to 203, so right minus left gives 206.
    AdjustWindowRectExForDpi(&frame, WindowStyle, FALSE, WindowExStyle, static_cast<UINT>(dpi));
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void TNewOscDialog::ShowModal() {
    // Shown modally only from the hidden, enabled state.
    EnableWindow(m_window, TRUE);
    ShowWindow(m_window, SW_HIDE);
    // Over the middle of the main window.
    RECT owner{}, own{};
    GetWindowRect(m_owner, &owner);
    GetWindowRect(m_window, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // An owner from 100 to 900 and a dialog 200 wide give (1000 - 200) / 2 = 400, so the dialog
    // spans 400 to 600 around the owner's middle at 500.
    SetWindowPos(m_window, nullptr, (owner.left + owner.right - width) / 2, (owner.top + owner.bottom - height) / 2, 0,
                 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);

    EnableWindow(m_owner, FALSE);
    Apply(m_model.Open());
    // An exit left over from the previous opening must not run in this one; its posted message
    // then finds nothing to do.
    m_exitPending = false;
    ShowWindow(m_window, SW_SHOW);
    // Every opening starts in the edit with its text selected, ready to be typed over.
    HWND edit = Control(NewOscEditId);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    MSG msg;
    while (m_model.IsOpen()) {
        // No window filter, so the disabled main window still gets its paint messages while the
        // dialog is open.
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the outer loop must see it too.
            PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 0);
            m_model.PressCloseBox();
            break;
        }
        // Handles Tab itself and turns Enter and Esc into WM_COMMAND with IDOK and IDCANCEL. It
        // has already dispatched what it accepts, so such a message must not be dispatched again.
        if (IsDialogMessageW(m_window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The owner first, so that it, not another program, takes the activation back.
    EnableWindow(m_owner, TRUE);
    // Returns the window to the hidden, disabled state it was created in; it is kept for the next
    // opening.
    ShowWindow(m_window, SW_HIDE);
    EnableWindow(m_window, FALSE);
}

// Sees the edit's messages before the edit does. A character that NewOscKeyFilter rejects never
// reaches the edit; otherwise the character it returns takes the place of the typed one.
LRESULT CALLBACK TNewOscDialog::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data) {
    auto* self = reinterpret_cast<TNewOscDialog*>(data);
    if (message == WM_CHAR) {
        const std::optional<char32_t> passed = NewOscKeyFilter(static_cast<char32_t>(wParam));
        if (!passed)
            return 0;
        wParam = static_cast<WPARAM>(*passed);
    } else if (message == WM_KILLFOCUS && self->m_model.IsOpen()) {
        // Nothing is recorded once the model is closed, so hiding the dialog at the end of
        // ShowModal starts no exit. Here wParam is the window that receives the focus, and it may
        // be null.
        self->m_exitPending = true;
        self->m_exitTowards = reinterpret_cast<HWND>(wParam);
        PostMessageW(self->m_window, EditExitMessage, 0, 0);
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT TNewOscDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EditExitMessage:
        RunReportingErrors(m_messages, m_window, [this] { RunPendingExit(); });
        return 0;
    case WM_COMMAND:
        // An exception must not leave a window procedure, so it is caught and reported here.
        // BN_CLICKED is 0, so the commands made from Enter and Esc pass the same tests as real
        // clicks.
        RunReportingErrors(m_messages, m_window, [&] {
            if (LOWORD(wParam) == NewOscEditId && HIWORD(wParam) == EN_CHANGE)
                m_model.TypeText(Narrow(WindowText(Control(NewOscEditId))));
            else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK)
                OkClick();
            else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL)
                CancelClick();
        });
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Both are needed: the background colour fills behind the letters, the returned brush
        // fills the rest. The brush stays owned by m_brushes.
        SetBkColor(reinterpret_cast<HDC>(wParam), ColorOf(layout::SkyBlue));
        return reinterpret_cast<LRESULT>(m_brushes.Window.Get());
    case WM_CLOSE:
        // The close box drops a waiting exit instead of running it. The message does not go on to
        // the default procedure, which would destroy the window.
        m_exitPending = false;
        Apply(m_model.PressCloseBox());
        return 0;
    case WM_DPICHANGED:
        LayOut(HIWORD(wParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// The edit's exit, once the focus has moved on: towards Cancel, or within the dialog otherwise.
void TNewOscDialog::RunPendingExit() {
    if (!m_exitPending)
        return;
    // Cleared before Apply, because a message box runs its own loop and can dispatch the posted
    // EditExitMessage while this exit is still being handled.
    m_exitPending = false;
    // Leaving the dialog altogether is no exit within it.
    if (!m_model.IsOpen() || !m_exitTowards || !IsChild(m_window, m_exitTowards))
        return;
    Apply(m_exitTowards == Control(IDCANCEL) ? m_model.LeaveEditTowardsCancel() : m_model.LeaveEdit());
}

void TNewOscDialog::OkClick() {
    if (!m_model.IsOpen())
        return;
    // Enter in the edit comes with the focus still there; a click has taken
    // the focus, and the edit's exit, still pending, runs first.
    const bool enterInEdit = GetFocus() == Control(NewOscEditId);
    // The focus had to be read before this call: the exit may put it back into the edit, and a
    // click on OK would then look like Enter.
    RunPendingExit();
    Apply(enterInEdit ? m_model.PressEnter() : m_model.PressOk());
}

void TNewOscDialog::CancelClick() {
    if (!m_model.IsOpen())
        return;
    // The focus moved on before Cancel came: that exit runs first.
    RunPendingExit();
    Apply(m_model.PressCancel());
}

// The edit is updated before any box opens over it, and the focus is set last because the boxes
// take it away. Nothing here hides the window; ShowModal does that once its loop sees the model
// closed.
void TNewOscDialog::Apply(const TDialogChange& change) {
    HWND edit = Control(NewOscEditId);
    if (change.EditTextChanged)
        SetText(edit, m_model.EditText());
    if (!change.Error.empty())
        m_messages.ShowError(m_window, change.Error);
    for (const std::string& message : change.Messages)
        m_messages.ShowMessage(m_window, message);
    if (change.FocusToEdit)
        SetFocus(edit);
}

}  // namespace karvon::win
