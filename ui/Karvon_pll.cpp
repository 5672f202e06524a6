/*
 * Ties the main window's controls to TMainWindowModel, which decides what they show. A pick, click
 * or Ctrl+C runs a small handler that makes one model call and passes the returned TWindowChange
 * to Apply. Apply redraws the named parts through Draw, then shows an error, fills the clipboard
 * or runs the new-oscillator dialog. Draw reads everything from the model, so controls and model
 * must both exist before its first call.
 */
#include "ui/Karvon_pll.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStringList>

#include "catalogue/user_osc_store.h"
#include "ui/Unit1.h"
#include "ui/handler_guard.h"
#include "ui/message_sink.h"
#include "ui/system_decimal_separator.h"
#include "ui/window_colors.h"

namespace karvon {

// Null until code outside this constructor assigns it.
TMainForm* MainForm = nullptr;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Filling an emptied combo box makes Qt choose the first entry by itself, so the caller must set
// the wanted index afterwards.
void ShowItems(QComboBox* list, const std::vector<std::string>& texts) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        items.append(Text(text));
    list->clear();
    list->addItems(items);
}

}  // namespace

TMainForm::TMainForm(TMessageSink& messages, TCalculatorState& state, TUserOscStore& userOscillators, QWidget* owner)
    : QWidget(owner), m_messages(messages) {
    // The window's face first, so that the controls measure their captions in it.
    ApplyWindowProperties();
    CreateControls();
    LoadUserOscillators(userOscillators);
    // The callback draws through m_model, which is assigned only after the model's constructor
    // returns, so the model may call it only from later actions.
    m_model = std::make_unique<TMainWindowModel>(state, userOscillators, [this](std::string_view text, unsigned parts) {
        // What the action changed so far is on view while its message is.
        Draw(parts);
        m_messages.ShowMessage(Text(text));
    });
    // All bits set: every part is drawn once, replacing the check marks and picture that
    // CreateControls set provisionally.
    Draw(~0u);
    WireEvents();
}

void TMainForm::WireEvents() {
    // Turns a member function into a slot without parameters. Qt drops the signal's own argument,
    // such as the picked index, so the handlers read it from the control.
    const auto handle = [this](void (TMainForm::*handler)()) {
        return [this, handler] { RunReportingErrors(m_messages, [this, handler] { (this->*handler)(); }); };
    };
    // Every pick and click of the user's goes to the model, which ignores those that change nothing.
    connect(CBoxCrystals, &QComboBox::activated, this, handle(&TMainForm::CBoxCrystalsChange));
    connect(CBoxBus, &QComboBox::activated, this, handle(&TMainForm::CBoxBusChange));
    connect(NewOscButton, &QPushButton::clicked, this, handle(&TMainForm::NewOscButtonClick));
    connect(RadioButtonKarvon, &QRadioButton::clicked, this, handle(&TMainForm::RadioButtonKarvonClick));
    connect(RadioButtonDorna, &QRadioButton::clicked, this, handle(&TMainForm::RadioButtonDornaClick));
    connect(BitBtn1, &QPushButton::clicked, this, handle(&TMainForm::BitBtn1Click));
    connect(IntegerCheckBox, &QCheckBox::clicked, this, handle(&TMainForm::IntegerCheckBoxClick));
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, handle(&TMainForm::CopyResults));
}

// The index counts positions in the list as last drawn, so the list must keep the order of the
// model's OscItems().
void TMainForm::CBoxCrystalsChange() { Apply(m_model->PickOscillator(CBoxCrystals->currentIndex())); }

void TMainForm::CBoxBusChange() { Apply(m_model->PickBus(CBoxBus->currentIndex())); }

void TMainForm::CopyResults() { Apply(m_model->CopyResults()); }

void TMainForm::NewOscButtonClick() { Apply(m_model->AddOscillator()); }

void TMainForm::RadioButtonKarvonClick() { Apply(m_model->PickFamily(mfKarvon)); }

void TMainForm::RadioButtonDornaClick() { Apply(m_model->PickFamily(mfDorna)); }

void TMainForm::BitBtn1Click() { Apply(m_model->ShowAbout()); }

void TMainForm::IntegerCheckBoxClick() { Apply(m_model->SwitchIntegerOnly()); }

void TMainForm::Apply(const TWindowChange& change) {
    // Drawn before the error, so that the window already shows the new state while the message is
    // open.
    Draw(change.Parts);
    if (!change.Error.empty())
        m_messages.ShowError(Text(change.Error));
    if (change.Clipboard)
        QGuiApplication::clipboard()->setText(Text(*change.Clipboard));
    if (change.OpensNewOscDialog) {
        // The dialog is shown modally only from its hidden, enabled state.
        NewOscForm->setEnabled(true);
        NewOscForm->hide();
        // Blocks in an event loop of its own until the dialog ends. NewOscForm must have been
        // created by then.
        NewOscForm->exec();
    }
}

void TMainForm::Draw(unsigned parts) {
    const TMainWindowModel& model = *m_model;
    if (parts & wpFamily) {
        const bool dorna = model.Family() == mfDorna;
        // Both buttons share a parent and so exclude each other. On a switch to Dorna, Qt refuses
        // to uncheck the checked Karvon button here; checking Dorna on the next line is what
        // clears it.
        RadioButtonKarvon->setChecked(!dorna);
        RadioButtonDorna->setChecked(dorna);
        ImageKarvon->setVisible(!dorna);
        ImageDorna->setVisible(dorna);
    }
    if (parts & wpIntegerOnly)
        IntegerCheckBox->setChecked(model.IntegerOnly());
    if (parts & wpOscList)
        ShowItems(CBoxCrystals, model.OscItems());
    // Also runs when only the list changed, since refilling it loses the choice. An index of -1
    // shows no entry chosen.
    if (parts & (wpOscList | wpOscChoice))
        CBoxCrystals->setCurrentIndex(model.ChosenOsc());
    if (parts & wpBusList)
        ShowItems(CBoxBus, model.BusItems());
    if (parts & (wpBusList | wpBusChoice))
        CBoxBus->setCurrentIndex(model.ChosenBus());
    if (parts & wpResults) {
        // The order must match the model's ResultTexts(), and there must be ResultBoxCount boxes:
        // a missing one would leave a null pointer for the loop to use.
        QLineEdit* const boxes[ResultBoxCount] = {SynEdit, RefEdit, PostEdit, FvcoEdit, FrefEdit, LockTimeEdit, FdivEdit};
        for (int box = 0; box < ResultBoxCount; ++box)
            boxes[box]->setText(Text(model.ResultTexts()[box]));
    }
    if (parts & wpFdivWarning)
        SetFdivColor(model.FdivWarning() ? FdivWarningColor : FdivNormalColor);
}

void TMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        ApplySystemDecimalSeparator();
    QWidget::changeEvent(event);
}

bool TMainForm::event(QEvent* event) {
    // A screen of another pixel density: the pictures are drawn again for it.
    if (event->type() == QEvent::ScreenChangeInternal)
        DrawFamilyPictures();
    return QWidget::event(event);
}

void TMainForm::SetFdivColor(const QColor& color) {
    // Every colour group: the box is disabled, and its background must show all the same.
    QPalette palette = FdivEdit->palette();
    // Without a group named, the colour applies to the active, inactive and disabled groups alike.
    // The text colour below needs only the disabled one.
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Disabled, QPalette::Text, color == FdivWarningColor ? WarningTextColor : ResultTextColor);
    FdivEdit->setPalette(palette);
}

}  // namespace karvon
