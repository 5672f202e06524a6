#pragma once

#include <functional>

class QChar;
class QLineEdit;
class QWidget;

namespace karvon {

// Runs handler for each character typed into edit, before the edit sees it.
// The handler may replace the character, or set it to QChar() to discard it.
// Keys that type no character (arrows, Delete) and the dialog keys (Tab,
// Enter, Escape) reach the edit unfiltered.
void OnKeyPress(QLineEdit* edit, std::function<void(QChar&)> handler);

// Runs handler with the control that takes the focus when the focus moves from
// edit to another control of its window; not when the window itself loses the focus.
void OnExit(QLineEdit* edit, std::function<void(QWidget* next)> handler);

}  // namespace karvon
