// The add-oscillator dialog's controls and window properties, as designed at 96 dpi.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ui/Unit1.h"
#include "ui/window_colors.h"
#include "ui/window_font.h"

namespace karvon {

namespace {

constexpr int WindowFontHeight = 11;
constexpr QSize ClientSize{187, 83};
constexpr int NewOscMaxLength = 9;

template <typename Control>
Control* Place(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

}  // namespace

void TNewOscForm::CreateControls() {
    NewOscEdit = Place(new QLineEdit(this), "NewOscEdit", {56, 8, 67, 21});
    NewOscEdit->setMaxLength(NewOscMaxLength);
    // Right to left, the text at the right edge, only where the system's language
    // reads that way. Qt places digits by their own direction, hence the alignment.
    if (QLocale::system().textDirection() == Qt::RightToLeft) {
        NewOscEdit->setLayoutDirection(Qt::RightToLeft);
        NewOscEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    }
    BitBtn1 = Place(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this),
                    "BitBtn1", {8, 48, 75, 25});
    BitBtn1->setDefault(true);
    BitBtn2 =
        Place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this),
              "BitBtn2", {101, 48, 75, 25});
    Label1 = Place(new QLabel(QStringLiteral("MHz"), this), "Label1", {129, 11, 20, 13});
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As the designed auto-sized caption: never narrower than its text.
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());

    setTabOrder(NewOscEdit, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void TNewOscForm::ApplyWindowProperties() {
    setObjectName(QStringLiteral("NewOscForm"));
    setWindowTitle(QStringLiteral("Add New Oscillator "));
    // A tool window's small caption with only the close box; no size grip, no help button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont(WindowFontHeight));

    QPalette background = palette();
    background.setColor(QPalette::Window, SkyBlue);
    setPalette(background);
    setAutoFillBackground(true);

    setFixedSize(ClientSize);
}

}  // namespace karvon
