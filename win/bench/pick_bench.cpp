// The window's pick of Karvon 50.0000 to the filled bus list (11607 entries),
// under wine: the real window, the pick as the list reports it. Each measured
// pick follows a pick of 49.0000, as the window answers only a change.
// Prints the best and the median of 15 picks in milliseconds.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "win/control_ids.h"
#include "win/main_window.h"
#include "win/message_sink.h"

namespace {

class TQuietSink final : public karvon::win::TMessageSink {
public:
    void ShowMessage(HWND, std::string_view) override {}
    void ShowError(HWND, std::string_view) override {}
};

void Pick(HWND window, HWND list, const wchar_t* text) {
    const auto index =
        SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(karvon::win::CBoxCrystalsId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

}  // namespace

int main() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    TQuietSink messages;
    karvon::TCalculatorState state;
    karvon::TUserOscStore user;
    karvon::win::TMainWindow window(GetModuleHandleW(nullptr), messages, state, user);
    ShowWindow(window.Handle(), SW_SHOWNORMAL);
    HWND crystals = window.Control(karvon::win::CBoxCrystalsId);
    HWND buses = window.Control(karvon::win::CBoxBusId);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        Pick(window.Handle(), crystals, L"49.0000");
        QueryPerformanceCounter(&start);
        Pick(window.Handle(), crystals, L"50.0000");
        QueryPerformanceCounter(&end);
        if (SendMessageW(buses, CB_GETCOUNT, 0, 0) != 11607) {
            std::fputs("the bus list does not hold the 11607 entries of Karvon 50.0000\n", stderr);
            return 1;
        }
        times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                        static_cast<double>(frequency.QuadPart));
    }
    std::sort(times.begin(), times.end());
    std::printf("pick of 50.0000 to the filled bus list: best %.1f ms, median %.1f ms\n", times.front(),
                times[times.size() / 2]);
    return 0;
}
