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

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "core/bus_list_text.h"
#include "core/calculator_state.h"
#include "core/oscillator_choice.h"
#include "core/register_fragment.h"
#include "core/register_settings.h"
#include "ui/Unit1.h"
#include "session/window_texts.h"
#include "ui/handler_guard.h"
#include "ui/message_sink.h"
#include "ui/system_decimal_separator.h"
#include "ui/user_checks.h"
#include "ui/user_picks.h"
#include "ui/window_colors.h"

namespace karvon {

TMainForm* MainForm = nullptr;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Appends the texts in order and leaves nothing chosen (Qt would choose the first).
void FillList(QComboBox* list, const std::vector<std::string>& texts) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        items.append(Text(text));
    list->addItems(items);
    list->setCurrentIndex(-1);
}

}  // namespace

TMainForm::TMainForm(TMessageSink& messages, TCalculatorState& state, TUserOscStore& userOscillators, QWidget* owner)
    : QWidget(owner), m_messages(messages), m_state(state), m_userOscillators(userOscillators) {
    // The window's face first, so that the controls measure their captions in it.
    ApplyWindowProperties();
    CreateControls();
    WireEvents();
    LoadUserOscillators(m_userOscillators);
    ClearResults();
    ShowCrystalList();
}

void TMainForm::WireEvents() {
    // Picks and clicks come from the user only: the program's own changes run no handler.
    const auto handle = [this](void (TMainForm::*handler)()) {
        return [this, handler] { RunReportingErrors(m_messages, [this, handler] { (this->*handler)(); }); };
    };
    OnUserPicks(CBoxCrystals, this, handle(&TMainForm::CBoxCrystalsChange));
    OnUserPicks(CBoxBus, this, handle(&TMainForm::CBoxBusChange));
    connect(NewOscButton, &QPushButton::clicked, this, handle(&TMainForm::NewOscButtonClick));
    OnUserChecks(RadioButtonKarvon, this, handle(&TMainForm::RadioButtonKarvonClick));
    OnUserChecks(RadioButtonDorna, this, handle(&TMainForm::RadioButtonDornaClick));
    connect(BitBtn1, &QPushButton::clicked, this, handle(&TMainForm::BitBtn1Click));
    connect(IntegerCheckBox, &QCheckBox::clicked, this, handle(&TMainForm::IntegerCheckBoxClick));
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, handle(&TMainForm::CopyResults));
}

void TMainForm::ClearResults() {
    CBoxBus->clear();
    CBoxCrystals->clear();
    EmptyResultBoxes();
    SetFdivColor(FdivNormalColor);
}

void TMainForm::EmptyResultBoxes() {
    for (QLineEdit* box : ResultBoxes())
        box->clear();
    m_shownResults.reset();
}

void TMainForm::CBoxCrystalsChange() {
    CBoxBus->clear();
    SetFdivColor(FdivNormalColor);
    EmptyResultBoxes();
    const TOscillatorChoice choice = ChooseOscillator(m_state, CBoxCrystals->currentText().toStdString());
    for (std::string_view message : choice.Messages())
        m_messages.ShowMessage(Text(message));
    FillBusListTexts(m_state, m_busTexts);
    FillList(CBoxBus, m_busTexts);
}

void TMainForm::CBoxBusChange() {
    const TRegisterSettings settings = ComputeRegisterSettings(m_state, CBoxBus->currentIndex());
    m_shownResults = TShownResults{CBoxCrystals->currentText().toStdString(), CBoxBus->currentText().toStdString(), settings};
    SynEdit->setText(Text(settings.SynText));
    RefEdit->setText(Text(settings.RefText));
    PostEdit->setText(Text(settings.PostText));
    FvcoEdit->setText(Text(settings.FvcoText));
    FrefEdit->setText(Text(settings.FrefText));
    LockTimeEdit->setText(Text(settings.LockTimeText));
    if (settings.HasFdiv) {
        SetFdivColor(FdivNormalColor);
        if (!settings.FdivWarning.empty()) {
            m_messages.ShowMessage(Text(settings.FdivWarning));
            SetFdivColor(FdivWarningColor);
        }
        FdivEdit->setText(Text(settings.FdivText));
    } else {
        FdivEdit->setText(Text(settings.FdivText));
        m_messages.ShowMessage(Text(NvmBelowOneMhzMessage));
    }
}

void TMainForm::CopyResults() {
    if (!m_shownResults)
        return;
    const TShownResults& shown = *m_shownResults;
    QGuiApplication::clipboard()->setText(
        Text(RegisterFragment(m_state.ActiveProfile.Family, shown.OscText, shown.BusText, shown.Settings)));
}

void TMainForm::NewOscButtonClick() {
    // The dialog is shown modally only from its hidden, enabled state.
    NewOscForm->setEnabled(true);
    NewOscForm->hide();
    NewOscForm->exec();
}

void TMainForm::RadioButtonKarvonClick() { SwitchFamily(RadioButtonKarvon, ImageDorna, ImageKarvon, KarvonProfile); }

void TMainForm::RadioButtonDornaClick() { SwitchFamily(RadioButtonDorna, ImageKarvon, ImageDorna, DornaProfile); }

void TMainForm::BitBtn1Click() { m_messages.ShowMessage(QString::fromLatin1(AboutText)); }

void TMainForm::IntegerCheckBoxClick() {
    ClearResults();
    m_state.IntegerOscOnly = IntegerCheckBox->isChecked() ? 1 : 0;
    ShowCrystalList();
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

void TMainForm::ShowCrystalList() { FillList(CBoxCrystals, FillCrystalList(m_state, m_userOscillators)); }

void TMainForm::SwitchFamily(QRadioButton* radio, QLabel* hiddenPicture, QLabel* shownPicture,
                             const TFamilyProfile& profile) {
    if (!radio->isChecked())
        return;
    hiddenPicture->hide();
    shownPicture->show();
    InstallProfile(m_state, profile);
    ClearResults();
    ShowCrystalList();
}

void TMainForm::SetFdivColor(const QColor& color) {
    // Every colour group: the box is disabled, and its background must show all the same.
    QPalette palette = FdivEdit->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Disabled, QPalette::Text, color == FdivWarningColor ? WarningTextColor : ResultTextColor);
    FdivEdit->setPalette(palette);
}

std::vector<QLineEdit*> TMainForm::ResultBoxes() const {
    return {SynEdit, RefEdit, PostEdit, FvcoEdit, FrefEdit, LockTimeEdit, FdivEdit};
}

}  // namespace karvon
