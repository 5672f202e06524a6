#include "ui/Unit1.h"

namespace karvon {

TNewOscForm* NewOscForm = nullptr;

TNewOscForm::TNewOscForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("NewOscForm"));
    setEnabled(false);
}

}  // namespace karvon
