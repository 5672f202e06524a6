#pragma once

#include <QWidget>
#include <memory>

#include "session/main_window_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace karvon {

class TMessageSink;

// The calculator's one main window: it draws TMainWindowModel and forwards
// the user's actions to it.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    QComboBox* CBoxCrystals;
    QComboBox* CBoxBus;
    QLineEdit* SynEdit;
    QLineEdit* RefEdit;
    QLineEdit* PostEdit;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QGroupBox* GroupBox3;
    QLineEdit* LockTimeEdit;
    QLineEdit* FvcoEdit;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label15;
    QLabel* Label14;
    QLabel* Label17;
    QPushButton* NewOscButton;
    QGroupBox* GroupBox4;
    QLabel* ImageKarvon;
    QRadioButton* RadioButtonKarvon;
    QRadioButton* RadioButtonDorna;
    QLabel* ImageDorna;
    QLineEdit* FrefEdit;
    QLabel* Label20;
    QLabel* Label21;
    QPushButton* BitBtn1;
    QLineEdit* FdivEdit;
    QLabel* Label13;
    QLabel* Label16;
    QCheckBox* IntegerCheckBox;

    void CBoxCrystalsChange();
    void CBoxBusChange();
    void NewOscButtonClick();
    void RadioButtonKarvonClick();
    void RadioButtonDornaClick();
    void BitBtn1Click();
    void IntegerCheckBoxClick();

    // Loads the user's oscillators and shows the model over the state in force:
    // every result empty, the oscillators listed with none chosen.
    TMainForm(TMessageSink& messages, TCalculatorState& state, TUserOscStore& userOscillators,
              QWidget* owner = nullptr);

    // Ctrl+C: the shown results as a C header fragment on the clipboard,
    // since the disabled result boxes cannot be selected. Nothing shown, nothing copied.
    void CopyResults();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void DescribeControls();
    void DrawFamilyPictures();
    void ApplyWindowProperties();
    void WireEvents();

    // Draws the parts of the model that changed, then what the action asks for.
    void Draw(unsigned parts);
    void Apply(const TWindowChange& change);
    void SetFdivColor(const QColor& color);

    TMessageSink& m_messages;
    std::unique_ptr<TMainWindowModel> m_model;
};

// The program's main window, from start-up to exit.
extern TMainForm* MainForm;

}  // namespace karvon
