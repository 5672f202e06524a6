#include "ui/user_picks.h"

#include <QComboBox>
#include <memory>

namespace karvon {

void OnUserPicks(QComboBox* list, QObject* context, std::function<void()> handler) {
    // A user's pick sets the chosen entry, which reports a change, and then
    // reports the pick; the same entry picked again reports only the pick. The
    // program only ever empties a list or leaves nothing chosen, which the
    // user's next pick changes again.
    auto changed = std::make_shared<bool>(false);
    QObject::connect(list, &QComboBox::currentIndexChanged, context, [changed] { *changed = true; });
    QObject::connect(list, &QComboBox::activated, context, [changed, handler = std::move(handler)] {
        if (!*changed)
            return;
        *changed = false;
        handler();
    });
}

}  // namespace karvon
