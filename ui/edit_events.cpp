#include "ui/edit_events.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace karvon {

namespace {

// Keys that carry a text on some platforms but type nothing into an edit.
bool TypesNoCharacter(int key) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return true;
        default:
            return false;
    }
}

class TKeyPressFilter final : public QObject {
public:
    TKeyPressFilter(QLineEdit* edit, std::function<void(QChar&)> handler)
        : QObject(edit), m_edit(edit), m_handler(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_delivering || watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().isEmpty() || TypesNoCharacter(key->key()))
            return false;

        QString kept;
        for (QChar character : key->text()) {
            m_handler(character);
            if (!character.isNull())
                kept.append(character);
        }
        if (kept == key->text())
            return false;
        if (!kept.isEmpty())
            Deliver(*key, kept);
        return true;
    }

private:
    // The edit types the replaced characters as if they had been typed; the
    // handler does not see them again.
    void Deliver(const QKeyEvent& original, const QString& text) {
        const int key = text.size() == 1 ? text.front().toUpper().unicode() : original.key();
        QKeyEvent replaced(QEvent::KeyPress, key, original.modifiers(), text, original.isAutoRepeat(),
                           static_cast<quint16>(original.count()));
        m_delivering = true;
        QCoreApplication::sendEvent(m_edit, &replaced);
        m_delivering = false;
    }

    QLineEdit* m_edit;
    std::function<void(QChar&)> m_handler;
    bool m_delivering = false;
};

class TExitFilter final : public QObject {
public:
    TExitFilter(QLineEdit* edit, std::function<void(QWidget*)> handler)
        : QObject(edit), m_edit(edit), m_handler(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_edit && event->type() == QEvent::FocusOut) {
            // Qt has already given the focus to its new owner when the edit hears of it.
            QWidget* next = QApplication::focusWidget();
            if (next && next != m_edit && next->window() == m_edit->window())
                m_handler(next);
        }
        return false;
    }

private:
    QLineEdit* m_edit;
    std::function<void(QWidget*)> m_handler;
};

}  // namespace

void OnKeyPress(QLineEdit* edit, std::function<void(QChar&)> handler) {
    // An input method would commit its text past the key events.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new TKeyPressFilter(edit, std::move(handler)));
}

void OnExit(QLineEdit* edit, std::function<void(QWidget* next)> handler) {
    edit->installEventFilter(new TExitFilter(edit, std::move(handler)));
}

}  // namespace karvon
