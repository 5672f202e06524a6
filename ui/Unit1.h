#pragma once

#include <QDialog>

class QChar;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace karvon {

struct TUserOscStore;
class TMessageSink;

// The add-oscillator dialog: one frequency of the user's own, checked against
// both tables and appended to myosc.cfg for the next start.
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
    float NewOscValue = 0.0f;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ApplyWindowProperties();
    void WireEvents();

    void TakeEditText();
    void TakeEditTextForCancel();
    void EndOpening();
    void EnableMainWindow();

    TMessageSink& m_messages;
    const TUserOscStore& m_userOscillators;
    bool m_editUnreadable = false;  // the last exit step could not read the edit's text
};

// The program's one add-oscillator dialog, from start-up to exit.
extern TNewOscForm* NewOscForm;

}  // namespace karvon
