#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "recording_message_sink.h"
#include "ui/Karvon_pll.h"

// A shown main window on a state of its own, with its messages recorded.
struct TMainFormFixture {
    TMainFormFixture();

    TRecordingMessageSink Messages;
    karvon::TCalculatorState State;
    karvon::TUserOscStore UserOscillators;
    karvon::TMainForm Form;
};

// Once per test program: the program's application settings, and a fresh
// current directory so that no myosc.cfg of the checkout is read.
void PrepareApplication(const QTemporaryDir& workingDirectory);

// What the user does.
void PickItem(QComboBox* list, const QString& text);  // opens the list and takes the item with Return
void Click(QAbstractButton* button);                  // a left mouse click on the button's caption

// What the user sees.
QStringList Items(const QComboBox* list);
QStringList ResultTexts(const karvon::TMainForm& form);  // the seven boxes, SynEdit to FdivEdit
QColor ShownBackground(QLineEdit* box);                  // the colour actually painted inside the box
int DarkestTextLightness(QLineEdit* box);                // 0 (black) to 255, over the painted text
