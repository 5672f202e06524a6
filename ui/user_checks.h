#pragma once

#include <functional>

class QAbstractButton;
class QObject;

namespace karvon {

// Runs handler when the user checks button; a click on the button that is
// already checked runs nothing, and neither does a change made by the program.
void OnUserChecks(QAbstractButton* button, QObject* context, std::function<void()> handler);

}  // namespace karvon
