#pragma once

#include <windows.h>

namespace karvon::win {

class TMessageSink;
class TMainWindow;

// Creates the main window and the dialog, shows the main window and runs the
// message loop until the main window is closed.
void RunProgram(HINSTANCE instance, TMessageSink& messages, int show);

// Dispatches the thread's messages, with the main window's keys, until WM_QUIT.
void RunMessageLoop(TMainWindow& mainWindow);

}  // namespace karvon::win
