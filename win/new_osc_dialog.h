#pragma once

#include <windows.h>

#include "win/dpi_scale.h"
#include "win/window_resources.h"

namespace karvon {
struct TUserOscStore;
}

namespace karvon::win {

class TMessageSink;

// The add-oscillator dialog: created hidden and disabled with the main window,
// shown modally by its "Add New Osc" button; a frequency that passes the
// checks is appended to myosc.cfg for the next start.
class TNewOscDialog {
public:
    TNewOscDialog(HINSTANCE instance, HWND owner, TMessageSink& messages, const TUserOscStore& userOscillators);
    ~TNewOscDialog();
    TNewOscDialog(const TNewOscDialog&) = delete;
    TNewOscDialog& operator=(const TNewOscDialog&) = delete;

    HWND Handle() const { return m_window; }
    HWND Control(int id) const { return GetDlgItem(m_window, id); }
    // Shows the dialog with the owner disabled and returns when it has closed.
    void ShowModal();
    float NewOscValue() const { return m_newOscValue; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void LayOut(int dpi);

    // The user's actions.
    void NewOscEditExit();
    bool NewOscEditKeyPress(wchar_t& typed) const;
    void OkClick();
    void CancelClick();

    bool RunPendingExit();  // true when an exit step ran
    void TakeEditText();
    void TakeEditTextForCancel();
    void EndOpening();

    HINSTANCE m_instance;
    HWND m_owner;
    TMessageSink& m_messages;
    const TUserOscStore& m_userOscillators;
    HWND m_window = nullptr;
    TDpiScale m_scale;
    TWindowBrushes m_brushes;
    TGdiObject<HFONT> m_font;
    float m_newOscValue = 0.0f;  // the value taken at the edit's last exit
    bool m_editUnreadable = false;
    bool m_unreadableTold = false;  // since the last typed character
    bool m_open = false;
    // The focus has left the edit for this window; the exit step runs before anything else.
    bool m_exitPending = false;
    HWND m_exitTowards = nullptr;
};

}  // namespace karvon::win
