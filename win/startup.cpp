/*
 * Builds the main window and its dialog on the same user oscillators, then pumps the thread's
 * messages.
 */
#include "win/startup.h"

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "win/main_window.h"
#include "win/new_osc_dialog.h"

namespace karvon::win {

void RunProgram(HINSTANCE instance, TMessageSink& messages, int show) {
    TMainWindow mainWindow(instance, messages, CalculatorState(), UserOscillators());
    // Declared after the main window, its owner, and therefore destroyed before it.
    TNewOscDialog dialog(instance, mainWindow.Handle(), messages, UserOscillators());
    mainWindow.SetNewOscDialog(&dialog);
    ShowWindow(mainWindow.Handle(), show);
    UpdateWindow(mainWindow.Handle());
    RunMessageLoop(mainWindow);
}

void RunMessageLoop(TMainWindow& mainWindow) {
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (mainWindow.Handle() && mainWindow.TranslateKeys(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace karvon::win
