#pragma once

#include <vector>

#include <windows.h>

#include "layout/form_layout.h"
#include "session/main_window_model.h"
#include "win/dpi_scale.h"
#include "win/window_resources.h"

namespace karvon {
struct TCalculatorState;
struct TUserOscStore;
}  // namespace karvon

namespace karvon::win {

class TMessageSink;
class TNewOscDialog;

// The calculator's main window: draws TMainWindowModel's state and forwards
// each user action to the model's operation for it.
class TMainWindow {
public:
    // Reads myosc.cfg into userOscillators, as the program's start does.
    TMainWindow(HINSTANCE instance, TMessageSink& messages, TCalculatorState& state, TUserOscStore& userOscillators);
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    HWND Handle() const { return m_window; }
    HWND Control(int id) const { return GetDlgItem(m_window, id); }
    // The dialog that "Add New Osc" opens; it lives as long as this window.
    void SetNewOscDialog(TNewOscDialog* dialog) { m_dialog = dialog; }
    // The keyboard's shortcuts, Tab and mnemonics; true when msg was taken.
    bool TranslateKeys(MSG& msg);

private:
    struct TPlacedControl {
        HWND Window;
        const layout::TControlPlace* Place;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int code);

    void CreateControls();
    HWND AddControl(const wchar_t* className, const layout::TControlPlace& place, int id, DWORD style,
                    DWORD exStyle = 0, const std::wstring& caption = {});
    void LayOut();
    void ApplyDpi(int dpi);
    void FitClientArea();
    void DrawPicture(const DRAWITEMSTRUCT& item);
    HBRUSH ControlColor(HDC dc, HWND control);

    // What an operation of the model changed: drawn, then its error, copy or dialog.
    void Apply(const TWindowChange& change);
    void Draw(unsigned parts);
    int ChosenPosition(int listId) const;

    HINSTANCE m_instance;
    TMessageSink& m_messages;
    TNewOscDialog* m_dialog = nullptr;
    HWND m_window = nullptr;
    HACCEL m_shortcuts = nullptr;
    TDpiScale m_scale;
    TWindowFonts m_fonts;
    TWindowBrushes m_brushes;
    TFamilyPictures m_pictures;
    std::vector<TPlacedControl> m_controls;
    TMainWindowModel m_model;
};

}  // namespace karvon::win
