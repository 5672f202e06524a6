// The add-oscillator dialog's controls and window properties, as designed at 96 dpi.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "catalogue/new_oscillator.h"
#include "ui/Unit1.h"
#include "ui/place.h"
#include "ui/window_font.h"
#include "ui/window_palette.h"

namespace karvon {

namespace {

constexpr QSize NewOscClientSize{layout::NewOscFormClientSize.Width, layout::NewOscFormClientSize.Height};

}  // namespace

void TNewOscForm::CreateControls() {
    NewOscEdit = Place(new QLineEdit(this), layout::NewOscEdit);
    NewOscEdit->setMaxLength(layout::NewOscMaxLength);
    // Right to left, the text at the right edge, only where the system's language
    // reads that way. Qt places digits by their own direction, hence the alignment.
    if (QLocale::system().textDirection() == Qt::RightToLeft) {
        NewOscEdit->setLayoutDirection(Qt::RightToLeft);
        NewOscEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    }
    BitBtn1 = Place(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), Caption(layout::OkButton), this),
                    layout::OkButton);
    BitBtn1->setDefault(true);
    BitBtn2 = Place(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), Caption(layout::CancelButton), this),
        layout::CancelButton);
    Label1 = Place(new QLabel(Caption(layout::NewOscLabel), this), layout::NewOscLabel);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As the designed auto-sized caption: never narrower than its text.
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());

    NewOscEdit->setAccessibleName(QStringLiteral("New oscillator frequency"));
    NewOscEdit->setAccessibleDescription(
        QStringLiteral("Oscillator frequency, MHz, from %1 to %2").arg(LowestNewOscMhz).arg(HighestNewOscMhz));
    Label1->setBuddy(NewOscEdit);

    setTabOrder(NewOscEdit, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void TNewOscForm::ApplyWindowProperties() {
    setObjectName(QStringLiteral("NewOscForm"));
    setWindowTitle(QString::fromLatin1(layout::NewOscFormCaption));
    // A tool window's small caption with only the close box; no size grip, no help button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont(layout::WindowFontHeight));

    setPalette(WindowPalette());
    setAutoFillBackground(true);

    setFixedSize(NewOscClientSize);
}

}  // namespace karvon
