#pragma once

#include <QDialog>

#include "session/new_osc_dialog_model.h"

class QChar;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace karvon {

class TMessageSink;

// The add-oscillator dialog: one frequency of the user's own, checked against
// both tables and appended to myosc.cfg for the next start. It draws
// TNewOscDialogModel and forwards the user's keys and presses to it.
class TNewOscForm : public QDialog {
    Q_OBJECT

public:
    QLineEdit* NewOscEdit;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Label1;

    void NewOscEditExit();
    void NewOscEditKeyPress(QChar& key);
    void BitBtn1Click();
    void BitBtn2Click();
    void FormDestroy();

    // Created hidden and disabled; NewOscButtonClick enables and shows it.
    // userOscillators is the table loaded at start; it never learns a new value.
    TNewOscForm(TMessageSink& messages, const TUserOscStore& userOscillators, QWidget* owner = nullptr);
    ~TNewOscForm() override;

    // The frequency taken at the edit's last exit, in MHz; kept between openings.
    float NewOscValue() const { return m_model.NewOscValue(); }

    // The close box (and Qt's own rejection): closed as Cancel closes, without the Cancel step.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ApplyWindowProperties();
    void WireEvents();

    // Draws what the step changed and shows its boxes; closes with result where the step closes.
    void Apply(const TDialogChange& change, DialogCode result);
    void EndOpening();
    void EnableMainWindow();

    TMessageSink& m_messages;
    TNewOscDialogModel m_model;
};

// The program's one add-oscillator dialog, from start-up to exit.
extern TNewOscForm* NewOscForm;

}  // namespace karvon
