/*
 * Puts an event filter on a button that turns a plain Enter press into a click and swallows the
 * key.
 */
#include "ui/enter_presses.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace karvon {

namespace {

class TEnterFilter final : public QObject {
public:
    explicit TEnterFilter(QAbstractButton* button) : QObject(button), m_button(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter carries KeypadModifier, so that one is ignored; Ctrl+Enter and the
        // repeats of a held key do not click.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        m_button->click();
        return true;
    }

private:
    QAbstractButton* m_button;
};

}  // namespace

// The button is the filter's parent and deletes it.
void PressOnEnter(QAbstractButton* button) { button->installEventFilter(new TEnterFilter(button)); }

}  // namespace karvon
