#include "ui/Unit1.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue/new_oscillator.h"
#include "core/decimal_separator.h"
#include "core/number_text.h"
#include "ui/edit_events.h"
#include "ui/handler_guard.h"
#include "ui/message_sink.h"
#include "session/window_texts.h"

namespace karvon {

TNewOscForm* NewOscForm = nullptr;

namespace {

constexpr char16_t Backspace = u'\b';

bool IsEnterKey(const QKeyEvent& event) {
    const int key = event.key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    return event.modifiers() == Qt::NoModifier ||
           (key == Qt::Key_Enter && event.modifiers() == Qt::KeypadModifier);
}

}  // namespace

TNewOscForm::TNewOscForm(TMessageSink& messages, const TUserOscStore& userOscillators, QWidget* owner)
    : QDialog(owner), m_messages(messages), m_userOscillators(userOscillators) {
    ApplyWindowProperties();
    CreateControls();
    WireEvents();
    NewOscEdit->setText(QStringLiteral("0"));
    setEnabled(false);
}

TNewOscForm::~TNewOscForm() { FormDestroy(); }

void TNewOscForm::WireEvents() {
    OnKeyPress(NewOscEdit, [this](QChar& key) { NewOscEditKeyPress(key); });
    OnExit(NewOscEdit, [this](QWidget* next) {
        if (next == BitBtn2)
            TakeEditTextForCancel();
        else
            TakeEditText();
    });
    // Each button carries its result: the dialog closes after the step, whatever the step did.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // OK never acts on a value other than the one shown. A click from the edit
        // and Enter find the error told and the focus back in the edit; after a
        // quiet exit towards Cancel it is told now.
        if (m_editUnreadable && focusWidget() != NewOscEdit)
            TakeEditText();
        if (m_editUnreadable)
            return;
        RunReportingErrors(m_messages, [this] { BitBtn1Click(); });
        done(Accepted);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        RunReportingErrors(m_messages, [this] { BitBtn2Click(); });
        done(Rejected);
    });
}

void TNewOscForm::NewOscEditExit() {
    if (NewOscEdit->text().isEmpty())
        NewOscEdit->setText(QStringLiteral("0"));
    try {
        NewOscValue = StoreFloat(ParseNumberText(NewOscEdit->text().toStdString()));
    } catch (const EConvertError&) {
        m_editUnreadable = true;
        throw;
    }
    m_editUnreadable = false;
}

void TNewOscForm::NewOscEditKeyPress(QChar& key) {
    const char16_t typed = key.unicode();
    // ASCII digits only: other scripts' digits would not read as a number.
    const bool digit = typed >= u'0' && typed <= u'9';
    if (typed == u',' || typed == u'.')
        key = QChar::fromLatin1(DecimalSeparator());
    else if (!digit && typed != Backspace)
        key = QChar();
}

void TNewOscForm::BitBtn1Click() {
    const TNewOscResult result = AddNewOscillator(NewOscValue, m_userOscillators);
    if (result.Outcome != TNewOscOutcome::Added) {
        m_messages.ShowMessage(QString::fromStdString(result.Message));
        return;
    }
    m_messages.ShowMessage(QString::fromLatin1(NewOscAddedMessage));
    EndOpening();
}

void TNewOscForm::BitBtn2Click() { EndOpening(); }

// The file is closed after every append; all that is left is the main window,
// which must stay usable however the dialog ended.
void TNewOscForm::FormDestroy() { EnableMainWindow(); }

void TNewOscForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        BitBtn2->click();
        return;
    }
    if (IsEnterKey(*event) && focusWidget() == NewOscEdit) {
        event->accept();
        // Enter takes what was typed, as leaving the edit would, before OK.
        TakeEditText();
        BitBtn1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TNewOscForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every opening starts in the edit with its text selected, ready to be typed over.
    NewOscEdit->setFocus();
    NewOscEdit->selectAll();
}

// The exit step with its error box. A text it cannot read keeps the focus in
// the edit, where the user can put it right.
void TNewOscForm::TakeEditText() {
    RunReportingErrors(m_messages, [this] { NewOscEditExit(); });
    if (m_editUnreadable)
        NewOscEdit->setFocus();
}

// Towards Cancel the text is taken where it reads; where it does not, no error
// box stops the click: Cancel closes whatever the edit holds.
void TNewOscForm::TakeEditTextForCancel() {
    RunReportingErrors(m_messages, [this] {
        try {
            NewOscEditExit();
        } catch (const EConvertError&) {
        }
    });
}

// The dialog rests hidden and disabled until the next opening.
void TNewOscForm::EndOpening() {
    setEnabled(false);
    hide();
    EnableMainWindow();
}

void TNewOscForm::EnableMainWindow() {
    if (QWidget* mainWindow = parentWidget())
        mainWindow->setEnabled(true);
}

}  // namespace karvon
