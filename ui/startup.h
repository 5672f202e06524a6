#pragma once

class QApplication;

namespace karvon {

class TMessageSink;

// Creates MainForm and then NewOscForm, shows the main window and runs the
// event loop until it is closed. The dialog is destroyed first.
void RunProgram(QApplication& application, TMessageSink& messages);

}  // namespace karvon
