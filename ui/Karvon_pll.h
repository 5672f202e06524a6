#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "core/register_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace karvon {

struct TCalculatorState;
struct TFamilyProfile;
struct TUserOscStore;
class TMessageSink;

// The calculator's one main window.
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

    // Loads the user's oscillators, empties every result and lists the
    // oscillators of the state in force.
    TMainForm(TMessageSink& messages, TCalculatorState& state, TUserOscStore& userOscillators,
              QWidget* owner = nullptr);

    // Empties both lists and the seven result boxes; FdivEdit turns white.
    void ClearResults();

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

    void ShowCrystalList();
    void SwitchFamily(QRadioButton* radio, QLabel* hiddenPicture, QLabel* shownPicture, const TFamilyProfile& profile);
    void SetFdivColor(const QColor& color);
    void EmptyResultBoxes();
    std::vector<QLineEdit*> ResultBoxes() const;

    // What the result boxes show, for copying; empty while they are empty.
    struct TShownResults {
        std::string OscText;
        std::string BusText;
        TRegisterSettings Settings;
    };
    std::optional<TShownResults> m_shownResults;

    std::vector<std::string> m_busTexts;  // kept from one choice to the next, so its room is reused

    TMessageSink& m_messages;
    TCalculatorState& m_state;
    TUserOscStore& m_userOscillators;
};

// The program's main window, from start-up to exit.
extern TMainForm* MainForm;

}  // namespace karvon
