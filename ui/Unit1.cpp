/*
 * Runs the dialog for adding an oscillator, with the decisions left to its model. Each key, click
 * or loss of focus calls one model method, and Apply carries out the returned TDialogChange on the
 * window. One object serves every opening: it rests hidden and disabled, and the caller must
 * enable it before exec().
 */
#include "ui/Unit1.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "ui/edit_events.h"
#include "ui/handler_guard.h"
#include "ui/message_sink.h"

namespace karvon {

TNewOscForm* NewOscForm = nullptr;

namespace {

// Accepts either Enter key without Shift, Ctrl or Alt. The keypad's Enter arrives with
// KeypadModifier set, so that one modifier is allowed for it; Ctrl+Return is not taken.
bool IsEnterKey(const QKeyEvent& event) {
    const int key = event.key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return event.modifiers() == Qt::NoModifier ||
           (key == Qt::Key_Enter && event.modifiers() == Qt::KeypadModifier);
}

}  // namespace

TNewOscForm::TNewOscForm(TMessageSink& messages, const TUserOscStore& userOscillators, QWidget* owner)
    : QDialog(owner), m_messages(messages), m_model(userOscillators) {
    ApplyWindowProperties();
    CreateControls();
    // Set before the events are wired, so this first text is not sent back to the model as typing.
    NewOscEdit->setText(QString::fromStdString(m_model.EditText()));
    WireEvents();
    setEnabled(false);
}

TNewOscForm::~TNewOscForm() { FormDestroy(); }

void TNewOscForm::WireEvents() {
    OnKeyPress(NewOscEdit, [this](QChar& key) { NewOscEditKeyPress(key); });
    // Also fires when Apply sets the text, which hands the model its own text back.
    connect(NewOscEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.TypeText(text.toStdString()); });
    // Moving to the Cancel button is told apart, so that the model can treat it differently from
    // leaving the edit for anywhere else.
    OnExit(NewOscEdit, [this](QWidget* next) {
        if (next == BitBtn2)
            RunReportingErrors(m_messages, [this] { Apply(m_model.LeaveEditTowardsCancel(), Rejected); });
        else
            RunReportingErrors(m_messages, [this] { NewOscEditExit(); });
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RunReportingErrors(m_messages, [this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { RunReportingErrors(m_messages, [this] { BitBtn2Click(); }); });
}

void TNewOscForm::NewOscEditExit() { Apply(m_model.LeaveEdit(), Rejected); }

void TNewOscForm::NewOscEditKeyPress(QChar& key) {
    const std::optional<char32_t> kept = NewOscKeyFilter(key.unicode());
    // A null character stands for a refused key. A kept one must fit a single UTF-16 unit, since
    // the cast cuts off anything larger.
    key = kept ? QChar(static_cast<char16_t>(*kept)) : QChar();
}

void TNewOscForm::BitBtn1Click() { Apply(m_model.PressOk(), Accepted); }

void TNewOscForm::BitBtn2Click() { Apply(m_model.PressCancel(), Rejected); }

// The file is closed after every append; all that is left is the main window,
// which must stay usable however the dialog ended.
void TNewOscForm::FormDestroy() { EnableMainWindow(); }

void TNewOscForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        // Escape takes the Cancel button's path. Left to QDialog it would call reject(), which
        // here means the close box.
        BitBtn2->click();
        return;
    }
    // Only in the edit; with the focus elsewhere QDialog deals with Enter.
    if (IsEnterKey(*event) && focusWidget() == NewOscEdit) {
        event->accept();
        RunReportingErrors(m_messages, [this] { Apply(m_model.PressEnter(), Accepted); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void TNewOscForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_model.Open();
    // Every opening starts in the edit with its text selected, ready to be typed over.
    NewOscEdit->setFocus();
    NewOscEdit->selectAll();
}

// The close box.
void TNewOscForm::reject() { RunReportingErrors(m_messages, [this] { Apply(m_model.PressCloseBox(), Rejected); }); }

// The result matters only when the change closes the dialog. Messages come before the focus and
// closing steps, so they appear while the dialog is still open.
void TNewOscForm::Apply(const TDialogChange& change, DialogCode result) {
    if (change.EditTextChanged)
        NewOscEdit->setText(QString::fromStdString(m_model.EditText()));
    if (!change.Error.empty())
        m_messages.ShowError(QString::fromStdString(change.Error));
    for (const std::string& message : change.Messages)
        m_messages.ShowMessage(QString::fromStdString(message));
    if (change.FocusToEdit)
        NewOscEdit->setFocus();
    if (change.EndsOpening)
        EndOpening();
    if (change.Closes)
        done(result);
}

// The dialog rests hidden and disabled until the next opening.
void TNewOscForm::EndOpening() {
    setEnabled(false);
    // Hiding also ends the loop of a running exec(), so the opening is over even if done() is not
    // called.
    hide();
    EnableMainWindow();
}

void TNewOscForm::EnableMainWindow() {
    // Without an owner there is no window to enable, and nothing happens.
    if (QWidget* mainWindow = parentWidget())
        mainWindow->setEnabled(true);
}

}  // namespace karvon
