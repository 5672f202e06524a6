#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "core/register_settings.h"
#include "layout/form_layout.h"
#include "win/dpi_scale.h"
#include "win/window_resources.h"

namespace karvon {
struct TCalculatorState;
struct TFamilyProfile;
struct TUserOscStore;
}  // namespace karvon

namespace karvon::win {

class TMessageSink;
class TNewOscDialog;

// The calculator's main window: draws the calculation's results and forwards
// each user action to the operation that serves it.
class TMainWindow {
public:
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
    COLORREF FdivColor() const { return m_fdivColor; }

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

    // The user's actions.
    void CBoxCrystalsChange();
    void CBoxBusChange();
    void NewOscButtonClick();
    void KarvonClick();
    void DornaClick();
    void SwitchFamily(int pictureId, const TFamilyProfile& profile);
    void IntegerCheckBoxClick();
    void AboutClick();
    void CopyResults();

    void ClearResults();
    void EmptyResultBoxes();
    void ShowCrystalList();
    void SetFdivColor(COLORREF color);
    void Handled(void (TMainWindow::*handler)());

    HINSTANCE m_instance;
    TMessageSink& m_messages;
    TCalculatorState& m_state;
    TUserOscStore& m_userOscillators;
    TNewOscDialog* m_dialog = nullptr;
    HWND m_window = nullptr;
    HACCEL m_shortcuts = nullptr;
    TDpiScale m_scale;
    TWindowFonts m_fonts;
    TWindowBrushes m_brushes;
    TFamilyPictures m_pictures;
    std::vector<TPlacedControl> m_controls;
    COLORREF m_fdivColor;
    // A list's change runs its handler only when the user picks another entry than the one chosen.
    int m_crystalIndex = -1;
    int m_busIndex = -1;
    int m_checkedRadio;
    std::vector<std::string> m_busTexts;

    struct TShownResults {
        std::string OscText;
        std::string BusText;
        TRegisterSettings Settings;
    };
    std::optional<TShownResults> m_shownResults;  // what Copy puts on the clipboard
};

}  // namespace karvon::win
