#pragma once

#include <functional>

class QComboBox;
class QObject;

namespace karvon {

// Runs handler when the user picks an entry of list other than the chosen one,
// by mouse or keyboard. Picking the chosen entry again runs nothing, and
// neither does a change made by the program.
void OnUserPicks(QComboBox* list, QObject* context, std::function<void()> handler);

}  // namespace karvon
