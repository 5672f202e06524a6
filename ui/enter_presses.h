#pragma once

class QAbstractButton;

namespace karvon {

// Enter or Return on the focused button presses it, as Space does; outside a
// dialog Qt leaves these keys to the window.
void PressOnEnter(QAbstractButton* button);

}  // namespace karvon
