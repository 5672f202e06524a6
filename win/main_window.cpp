/*
 * Builds a window of fixed width from the layout's designed places and keeps its controls in step
 * with a model that holds the calculator's state. A control's notification reaches Handle,
 * OnCommand turns it into one model operation, and Apply draws the parts that operation reports as
 * changed before it deals with messages, the clipboard or the dialog. Designed sizes are in pixels
 * at 96 dpi and pass through m_scale, so ApplyDpi runs once the controls exist and again whenever
 * the density changes.
 */
#include "win/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "catalogue/user_osc_store.h"
#include "win/clipboard_text.h"
#include "win/control_ids.h"
#include "win/message_sink.h"
#include "win/new_osc_dialog.h"
#include "win/owned_window_proc.h"
#include "win/resource_ids.h"
#include "win/system_decimal_separator.h"
#include "win/wide_text.h"

namespace karvon::win {

namespace {

constexpr const wchar_t* WindowClassName = L"KarvonCalcMainWindow";
// The outer limits are met with the designed frame of 4-pixel borders and a
// 19-pixel caption: the client area is held within them, whatever frame the system draws.
constexpr int DesignedFrameWidth = 8;
constexpr int DesignedFrameHeight = 27;
// Without WS_MAXIMIZEBOX, but with a sizing border for the height. The frame computations use this
// same constant, so a changed style changes the computed frame with it.
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
// The first drawing asks for all of these; a part left out here would stay blank until an
// operation reports it changed.
constexpr unsigned AllParts = wpFamily | wpIntegerOnly | wpOscList | wpOscChoice | wpBusList | wpBusChoice |
                              wpResults | wpFdivWarning;

// The result boxes in the model's order.
constexpr int ResultBoxIds[ResultBoxCount] = {SynEditId,  RefEditId,      PostEditId, FvcoEditId,
                                              FrefEditId, LockTimeEditId, FdivEditId};

// Each family's radio button and picture.
struct TFamilyControls {
    TMcuFamily Family;
    int RadioId;
    int PictureId;
};
// Draw and OnCommand both walk this table, so a family's button, picture and model value are tied
// together here alone.
constexpr TFamilyControls FamilyControls[] = {{mfKarvon, RadioButtonKarvonId, ImageKarvonId},
                                              {mfDorna, RadioButtonDornaId, ImageDornaId}};

// The caption with the keyboard's mnemonic before the first occurrence of letter.
std::wstring WithMnemonic(const char* caption, wchar_t letter) {
    // The search minds the case, so 'N' turns "Add New Osc" into "Add &New Osc"; a caption without
    // the letter comes back unchanged.
    std::wstring text = Wide(caption);
    const std::size_t at = text.find(letter);
    if (at != std::wstring::npos)
        text.insert(at, 1, L'&');
    return text;
}

// Replaces the whole content with drawing switched off, so a long list is not repainted for each
// entry. The reset also clears the selection, which the caller has to set again.
void FillList(HWND list, const std::vector<std::string>& texts) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // Reserves room for 12 characters a text in one go, so the list need not grow entry by entry:
    // 1000 texts reserve 1000 * 12 * 2 = 24000 bytes. It is an estimate, and longer texts are
    // still added.
    SendMessageW(list, CB_INITSTORAGE, texts.size(), texts.size() * 12 * sizeof(wchar_t));
    for (const std::string& text : texts)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
    // Switching drawing on again paints nothing by itself, hence the invalidation after it.
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void SetCheck(HWND button, bool checked) { SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

// The model starts from the user's oscillators as myosc.cfg holds them.
const TUserOscStore& Loaded(TUserOscStore& userOscillators) {
    // Called among the constructor's initialisers, so the store is filled before the model's
    // constructor receives it.
    LoadUserOscillators(userOscillators);
    return userOscillators;
}

}  // namespace

// The steps depend on each other: the window gives the density, the controls must exist before
// ApplyDpi gives them fonts and places, and the first Draw fills what they show.
TMainWindow::TMainWindow(HINSTANCE instance, TMessageSink& messages, TCalculatorState& state,
                         TUserOscStore& userOscillators)
    : m_instance(instance),
      m_messages(messages),
      m_pictures(instance),
      m_model(state, Loaded(userOscillators), [this](std::string_view text, unsigned partsChanged) {
          // The window shows what has changed so far behind the message.
          Draw(partsChanged);
          m_messages.ShowMessage(m_window, text);
      }) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OwnedWindowProc<TMainWindow, &TMainWindow::m_window, &TMainWindow::Handle>;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(KARVON_ICON_ID));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KARVON_ICON_ID), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = m_brushes.Window.Get();
    windowClass.lpszClassName = WindowClassName;
    // The result is not looked at: without a class the creation below fails, and the exception
    // reports it.
    RegisterClassExW(&windowClass);

    // The size given here is provisional, since the density is known only once the window exists;
    // FitClientArea then sets the outer size.
    m_window = CreateWindowExW(0, WindowClassName, Wide(layout::MainFormCaption).c_str(), WindowStyle,
                               layout::MainFormLeft, layout::MainFormTop, layout::MainFormClientSize.Width,
                               layout::MainFormClientSize.Height, nullptr, nullptr, instance, this);
    if (!m_window)
        throw std::runtime_error("The main window cannot be created");
    m_scale.Dpi = static_cast<int>(GetDpiForWindow(m_window));
    CreateControls();
    ApplyDpi(m_scale.Dpi);
    FitClientArea();

    ACCEL copy{FCONTROL | FVIRTKEY, 'C', CopyCommandId};
    m_shortcuts = CreateAcceleratorTableW(&copy, 1);
    Draw(AllParts);
}

TMainWindow::~TMainWindow() {
    if (m_shortcuts)
        DestroyAcceleratorTable(m_shortcuts);
    // Null once the window has been closed, as WM_DESTROY clears it; then there is no window left
    // to take down here.
    if (m_window) {
        // The About button's glyph is this window's to release.
        if (auto* glyph = reinterpret_cast<HICON>(SendMessageW(Control(AboutButtonId), BM_GETIMAGE, IMAGE_ICON, 0)))
            DestroyIcon(glyph);
        // The link to this object is cut before DestroyWindow, which sends the window messages
        // while the object is already being destroyed.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

HWND TMainWindow::AddControl(const wchar_t* className, const layout::TControlPlace& place, int id, DWORD style,
                             DWORD exStyle, const std::wstring& caption) {
    // An empty caption means the place's own. Position and size are provisional, as LayOut sets
    // both for the density.
    HWND control = CreateWindowExW(exStyle, className, caption.empty() ? Wide(place.Caption).c_str() : caption.c_str(),
                                   WS_CHILD | WS_VISIBLE | style, 0, 0, place.Width, place.Height, m_window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_instance, nullptr);
    // The place is kept by address and must outlive the window. ApplyDpi and LayOut also recognise
    // Label17 by that address, so a copy of the place would lose its special treatment.
    m_controls.push_back({control, &place});
    return control;
}

// Created in the order the keyboard visits them: Tab follows it, and a
// caption's mnemonic moves to the control created after the caption.
void TMainWindow::CreateControls() {
    namespace l = layout;
    // Captions are numbered upwards from FirstCaptionId: the 4 group boxes and 18 labels take 117
    // to 138, clear of the dialog's identifiers from 300.
    int captionId = FirstCaptionId;
    const auto label = [&](const l::TControlPlace& place, const std::wstring& caption = {}) {
        return AddControl(WC_STATICW, place, captionId++, SS_LEFT, 0, caption);
    };
    const auto groupBox = [&](const l::TControlPlace& place) {
        return AddControl(WC_BUTTONW, place, captionId++, BS_GROUPBOX);
    };
    const auto pickList = [&](const l::TControlPlace& place, int id) {
        HWND list = AddControl(WC_COMBOBOXW, place, id, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP);
        SendMessageW(list, CB_SETMINVISIBLE, l::DropDownRows, 0);
        return list;
    };
    // A result box between its caption and its unit.
    const auto resultRow = [&](const l::TControlPlace& caption, const l::TControlPlace& box, TResultBox result,
                               const l::TControlPlace& unit) {
        label(caption);
        // Read-only and disabled edits ask for their colours with WM_CTLCOLORSTATIC, the message
        // through which ControlColor gives these boxes their background.
        AddControl(WC_EDITW, box, ResultBoxIds[result], ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_DISABLED,
                   WS_EX_CLIENTEDGE);
        label(unit);
    };

    groupBox(l::GroupBox2);
    label(l::Label1, WithMnemonic(l::Label1.Caption, L'O'));
    pickList(l::CBoxCrystals, CBoxCrystalsId);
    label(l::Label6);
    label(l::Label2, WithMnemonic(l::Label2.Caption, L'B'));
    pickList(l::CBoxBus, CBoxBusId);
    label(l::Label7);
    AddControl(WC_BUTTONW, l::NewOscButton, NewOscButtonId, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
               WithMnemonic(l::NewOscButton.Caption, L'N'));

    groupBox(l::GroupBox1);
    resultRow(l::Label3, l::SynEdit, rbSyn, l::Label8);
    resultRow(l::Label4, l::RefEdit, rbRef, l::Label9);
    resultRow(l::Label5, l::PostEdit, rbPost, l::Label10);

    groupBox(l::GroupBox3);
    resultRow(l::Label11, l::FvcoEdit, rbFvco, l::Label15);
    resultRow(l::Label20, l::FrefEdit, rbFref, l::Label21);
    resultRow(l::Label12, l::LockTimeEdit, rbLockTime, l::Label14);
    resultRow(l::Label13, l::FdivEdit, rbFdiv, l::Label16);

    groupBox(l::GroupBox4);
    // One group: the arrow keys move between the two, Tab reaches the checked one.
    AddControl(WC_BUTTONW, l::RadioButtonKarvon, RadioButtonKarvonId, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0,
               WithMnemonic(l::RadioButtonKarvon.Caption, L'K'));
    AddControl(WC_BUTTONW, l::RadioButtonDorna, RadioButtonDornaId, BS_AUTORADIOBUTTON, 0,
               WithMnemonic(l::RadioButtonDorna.Caption, L'D'));
    // WS_GROUP here ends the radio buttons' group, which would otherwise run on into the pictures.
    AddControl(WC_STATICW, l::ImageKarvon, ImageKarvonId, SS_OWNERDRAW | WS_GROUP);
    AddControl(WC_STATICW, l::ImageDorna, ImageDornaId, SS_OWNERDRAW);

    // With SS_NOPREFIX an ampersand in this text would show as itself instead of marking a
    // mnemonic.
    AddControl(WC_STATICW, l::Label17, Label17Id, SS_LEFT | SS_NOPREFIX);
    AddControl(WC_BUTTONW, l::AboutButton, AboutButtonId, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0,
               WithMnemonic(l::AboutButton.Caption, L'A'));
    AddControl(WC_BUTTONW, l::IntegerCheckBox, IntegerCheckBoxId, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0,
               WithMnemonic(l::IntegerCheckBox.Caption, L'I'));
    SetFocus(Control(CBoxCrystalsId));
}

// Every control at its designed place for the window's density, in the fonts made for it.
void TMainWindow::ApplyDpi(int dpi) {
    m_scale.Dpi = dpi;
    const std::wstring title = Wide(layout::Label17.Caption);
    // The fonts come first: the controls receive them below, and LayOut measures captions in the
    // new window font. The title's font is made for the width its place has at this density.
    m_fonts.Make(m_scale, title, m_scale(layout::Label17.Width));
    for (const TPlacedControl& placed : m_controls)
        SendMessageW(placed.Window, WM_SETFONT, reinterpret_cast<WPARAM>(
                                                    placed.Place == &layout::Label17 ? m_fonts.Title.Get()
                                                                                     : m_fonts.Window.Get()),
                     FALSE);
    // The designed boxes are narrow: "182.00" fits only within one-pixel margins.
    for (int id : ResultBoxIds)
        SendMessageW(Control(id), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(m_scale(1), m_scale(1)));
    // The system's help symbol beside the About caption, drawn at the density's size.
    const int glyphSize = m_scale(16);
    // Loaded without LR_SHARED, so the icon must be destroyed by this program. BM_SETIMAGE hands
    // back the previous one, null on the first call, and it is destroyed only after the button has
    // let go of it. If loading fails, the button keeps the glyph it has.
    if (auto* glyph = static_cast<HICON>(
            LoadImageW(nullptr, MAKEINTRESOURCEW(OIC_QUES), IMAGE_ICON, glyphSize, glyphSize, 0))) {
        HICON old = reinterpret_cast<HICON>(
            SendMessageW(Control(AboutButtonId), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(glyph)));
        if (old)
            DestroyIcon(old);
    }
    LayOut();
}

// Computes each rectangle from the designed place and not from the control's present one, so
// repeated density changes do not add up rounding errors.
void TMainWindow::LayOut() {
    for (const TPlacedControl& placed : m_controls) {
        RECT place = m_scale.WindowRect(*placed.Place);
        wchar_t className[32] = {};
        GetClassNameW(placed.Window, className, 32);
        const std::wstring kind = className;
        int width = place.right - place.left;
        int height = place.bottom - place.top;
        const LONG style = GetWindowLongW(placed.Window, GWL_STYLE);
        // The low style bits mean different things in each window class, so the button kind counts
        // only together with the class name checked below.
        const LONG buttonKind = style & BS_TYPEMASK;
        const bool checkable = kind == WC_BUTTONW && (buttonKind == BS_AUTORADIOBUTTON || buttonKind == BS_AUTOCHECKBOX);
        const bool caption = (kind == WC_STATICW && (style & SS_TYPEMASK) == SS_LEFT) || checkable;
        if (caption && placed.Place != &layout::Label17) {
            // As the designed auto-sized captions: never narrower than their text.
            std::wstring text = WindowText(placed.Window);
            // The mnemonic's ampersand is not drawn, so measuring it would make the caption too
            // wide.
            std::erase(text, L'&');
            int needed = TextWidth(m_fonts.Window.Get(), text);
            // The text of a radio button or check box starts after its mark, so the mark's width
            // and a gap are added, 6 pixels at 96 dpi.
            if (checkable)
                needed += GetSystemMetricsForDpi(SM_CXMENUCHECK, m_scale.Dpi) + m_scale(6);
            // A place 50 pixels wide whose text needs 61 becomes 61 wide; one that needs 40 stays
            // at 50.
            width = std::max(width, needed);
        }
        if (kind == WC_COMBOBOXW) {
            // The box at its designed height; the list below it is the combo box's own.
            SendMessageW(placed.Window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - 6);
            // A combo box's window height includes its dropped list, so the rows are added at 14
            // pixels each plus 2: 8 rows would add 114 pixels at 96 dpi. Without them the list
            // would have no room to open.
            height += m_scale(layout::DropDownRows * 14 + 2);
        }
        SetWindowPos(placed.Window, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(m_window, nullptr, TRUE);
}

// The designed client area, at the window's density, under the system's frame.
void TMainWindow::FitClientArea() {
    // Starts from the client area and lets the system add its frame around it. Left and top turn
    // negative, so the size is a difference: a client width of 400 with borders of 8 runs from -8
    // to 408, 416 in all.
    RECT frame{0, 0, m_scale(layout::MainFormClientSize.Width), m_scale(layout::MainFormClientSize.Height)};
    AdjustWindowRectExForDpi(&frame, WindowStyle, FALSE, 0, static_cast<UINT>(m_scale.Dpi));
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Shortcuts are tried before the dialog keys. Either call dispatches what it takes, so the message
// loop must not dispatch a message again when this returns true.
bool TMainWindow::TranslateKeys(MSG& msg) {
    if (m_shortcuts && TranslateAcceleratorW(m_window, m_shortcuts, &msg))
        return true;
    return IsDialogMessageW(m_window, &msg) != FALSE;
}

LRESULT TMainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The system paints with the returned brush after this call, so it has to be one that
        // m_brushes keeps and not one made for the moment.
        return reinterpret_cast<LRESULT>(ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        DrawPicture(item);
        return TRUE;
    }
    case WM_GETMINMAXINFO: {
        // Width fixed, height within the designed range; maximising is not offered.
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectExForDpi(&frame, WindowStyle, FALSE, 0, static_cast<UINT>(m_scale.Dpi));
        const int frameWidth = frame.right - frame.left;
        const int frameHeight = frame.bottom - frame.top;
        // The designed frame is taken off before scaling and the real one added after it: an outer
        // width of 408 means a client width of 400, which at 144 dpi is 600 plus the system's
        // frame. The same width in both limits below keeps it fixed.
        const int width = m_scale(layout::MainFormOuterWidth - DesignedFrameWidth) + frameWidth;
        limits.ptMinTrackSize = {width, m_scale(layout::MainFormOuterMinHeight - DesignedFrameHeight) + frameHeight};
        limits.ptMaxTrackSize = {width, m_scale(layout::MainFormOuterMaxHeight - DesignedFrameHeight) + frameHeight};
        return 0;
    }
    case WM_DPICHANGED: {
        // The new density is set before the window is resized, because resizing asks for
        // WM_GETMINMAXINFO and the limits must already be those of the new density.
        ApplyDpi(HIWORD(wParam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETTINGCHANGE:
        // The regional settings' decimal mark, for the next number texts.
        if (lParam && std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"intl")
            ApplySystemDecimalSeparator();
        break;
    case WM_CLOSE:
        // DestroyWindow sends WM_DESTROY before it returns, so m_window is null after this line.
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        // Cleared so that the destructor does not destroy the window a second time; the posted
        // quit message then ends the message loop.
        m_window = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

// The model's operation for a control's notification: a pick in a list, a
// click of a button, Ctrl+C; other notifications change nothing.
void TMainWindow::OnCommand(int id, int code) {
    const auto forward = [&]() -> TWindowChange {
        // Tested by identifier before any code: a shortcut's WM_COMMAND carries 1 in its high
        // word, so the BN_CLICKED test further down would turn it away.
        if (id == CopyCommandId)
            return m_model.CopyResults();
        if (code == CBN_SELCHANGE && id == CBoxCrystalsId)
            return m_model.PickOscillator(ChosenPosition(id));
        if (code == CBN_SELCHANGE && id == CBoxBusId)
            return m_model.PickBus(ChosenPosition(id));
        if (code != BN_CLICKED)
            return {};
        if (id == NewOscButtonId)
            return m_model.AddOscillator();
        if (id == IntegerCheckBoxId)
            return m_model.SwitchIntegerOnly();
        if (id == AboutButtonId)
            return m_model.ShowAbout();
        for (const TFamilyControls& family : FamilyControls)
            if (id == family.RadioId)
                return m_model.PickFamily(family.Family);
        // Enter and Escape end here: they arrive as IDOK and IDCANCEL with code 0, the value of
        // BN_CLICKED, and match no control above.
        return {};
    };
    // The operation and its drawing both run inside the callable, since an exception must not
    // escape through a window procedure that the system has called.
    RunReportingErrors(m_messages, m_window, [&] { Apply(forward()); });
}

void TMainWindow::Apply(const TWindowChange& change) {
    Draw(change.Parts);
    if (!change.Error.empty())
        m_messages.ShowError(m_window, change.Error);
    // The text is optional: an empty one is still copied, while an absent one leaves the clipboard
    // as it was.
    if (change.Clipboard)
        PutClipboardText(m_window, Wide(*change.Clipboard));
    // Comes last, as the dialog is modal and the window behind it should already show the
    // operation's outcome. With no dialog set, nothing opens.
    if (change.OpensNewOscDialog && m_dialog)
        m_dialog->ShowModal();
}

// Takes every value from the model, so drawing a part twice does no harm. Setting a check or a
// selection by message raises no click or pick notification, so drawing does not set off another
// operation.
void TMainWindow::Draw(unsigned parts) {
    if (parts & wpFamily)
        for (const TFamilyControls& family : FamilyControls) {
            // Both buttons are set on each pass, because BM_SETCHECK does not clear the other
            // button of the group.
            const bool chosen = family.Family == m_model.Family();
            SetCheck(Control(family.RadioId), chosen);
            ShowWindow(Control(family.PictureId), chosen ? SW_SHOW : SW_HIDE);
        }
    if (parts & wpIntegerOnly)
        SetCheck(Control(IntegerCheckBoxId), m_model.IntegerOnly());
    if (parts & wpOscList)
        FillList(Control(CBoxCrystalsId), m_model.OscItems());
    // Set after a refill as well as after a new choice, since FillList leaves nothing selected. A
    // position of -1 would clear the selection.
    if (parts & (wpOscList | wpOscChoice))
        SendMessageW(Control(CBoxCrystalsId), CB_SETCURSEL, static_cast<WPARAM>(m_model.ChosenOsc()), 0);
    if (parts & wpBusList)
        FillList(Control(CBoxBusId), m_model.BusItems());
    if (parts & (wpBusList | wpBusChoice))
        SendMessageW(Control(CBoxBusId), CB_SETCURSEL, static_cast<WPARAM>(m_model.ChosenBus()), 0);
    if (parts & wpResults)
        for (int box = 0; box < ResultBoxCount; ++box)
            SetText(Control(ResultBoxIds[box]), m_model.ResultTexts()[static_cast<std::size_t>(box)]);
    // No colour is set here: repainting makes the box ask for its colours again, and ControlColor
    // then answers from the model's warning.
    if (parts & wpFdivWarning)
        InvalidateRect(Control(FdivEditId), nullptr, TRUE);
}

// CB_GETCURSEL gives -1 when nothing is selected, and that value is passed on unchanged.
int TMainWindow::ChosenPosition(int listId) const {
    return static_cast<int>(SendMessageW(Control(listId), CB_GETCURSEL, 0, 0));
}

HBRUSH TMainWindow::ControlColor(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    // Relies on the result boxes' identifiers being consecutive, 102 to 108 in TControlId; another
    // control numbered between them would be coloured as a result box.
    if (id >= SynEditId && id <= FdivEditId) {
        // Disabled, yet their background is the program's to set: white, or red as a warning.
        const bool warning = id == FdivEditId && m_model.FdivWarning();
        // The background colour fills behind the letters and the returned brush fills the rest of
        // the box, so both are chosen by the same warning flag.
        SetBkColor(dc, ColorOf(warning ? layout::FdivWarningColor : layout::FdivNormalColor));
        if (warning)
            SetTextColor(dc, RGB(0, 0, 0));
        return warning ? m_brushes.FdivWarning.Get() : m_brushes.FdivNormal.Get();
    }
    if (id == Label17Id)
        SetTextColor(dc, ColorOf(layout::Navy));
    SetBkColor(dc, ColorOf(layout::SkyBlue));
    return m_brushes.Window.Get();
}

void TMainWindow::DrawPicture(const DRAWITEMSTRUCT& item) {
    // An owner-drawn control gets no background of its own, so the window's colour is laid down
    // before the picture.
    FillRect(item.hDC, &item.rcItem, m_brushes.Window.Get());
    m_pictures.Draw(item.hDC, item.rcItem, item.CtlID == ImageKarvonId, m_scale);
}

}  // namespace karvon::win
