#pragma once

#include <windows.h>

#include "session/new_osc_dialog_model.h"
#include "win/dpi_scale.h"
#include "win/window_resources.h"

namespace karvon {
struct TUserOscStore;
}

namespace karvon::win {

class TMessageSink;

// The add-oscillator dialog: created hidden and disabled with the main window,
// shown modally by its "Add New Osc" button. Draws TNewOscDialogModel's state
// and forwards the user's keys and clicks to it.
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
    float NewOscValue() const { return m_model.NewOscValue(); }

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    void CreateControls();
    void LayOut(int dpi);

    void OkClick();
    void CancelClick();
    void RunPendingExit();
    // What a step of the model asks: the edit's text drawn, its error and messages shown, the focus, closing.
    void Apply(const TDialogChange& change);

    HINSTANCE m_instance;
    HWND m_owner;
    TMessageSink& m_messages;
    TNewOscDialogModel m_model;
    HWND m_window = nullptr;
    TDpiScale m_scale;
    TWindowBrushes m_brushes;
    TGdiObject<HFONT> m_font;
    // The focus has left the edit for this window; the exit step runs before anything else.
    bool m_exitPending = false;
    HWND m_exitTowards = nullptr;
};

}  // namespace karvon::win
