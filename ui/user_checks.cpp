#include "ui/user_checks.h"

#include <QAbstractButton>
#include <memory>

namespace karvon {

void OnUserChecks(QAbstractButton* button, QObject* context, std::function<void()> handler) {
    // Every user click (mouse, Space, arrow keys) is pressed first and changes
    // the check state only afterwards, so the state at pressed is the state before.
    auto checkedBefore = std::make_shared<bool>(button->isChecked());
    QObject::connect(button, &QAbstractButton::pressed, context,
                     [button, checkedBefore] { *checkedBefore = button->isChecked(); });
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [button, checkedBefore, handler = std::move(handler)] {
                         if (!*checkedBefore && button->isChecked())
                             handler();
                     });
}

}  // namespace karvon
