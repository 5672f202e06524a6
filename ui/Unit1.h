#pragma once

#include <QDialog>

namespace karvon {

// The add-oscillator dialog.
class TNewOscForm : public QDialog {
    Q_OBJECT

public:
    // Created hidden and disabled; NewOscButtonClick enables and shows it.
    explicit TNewOscForm(QWidget* owner = nullptr);
};

// The program's one add-oscillator dialog, from start-up to exit.
extern TNewOscForm* NewOscForm;

}  // namespace karvon
