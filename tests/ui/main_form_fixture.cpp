/*
 * Sets up the application for the widget tests and works its controls the way a user would.
 * PrepareApplication comes first, so that every window is built under the program's own settings
 * and in the given directory. The other functions either send mouse and key input to a control or
 * read back what it holds or paints.
 */
#include "main_form_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "core/decimal_separator.h"
#include "ui/application_setup.h"

TMainFormFixture::TMainFormFixture() : Form(Messages, State, UserOscillators) {
    Form.show();
}

namespace {

QtMessageHandler qtTestHandler = nullptr;

// The offscreen platform warns about every window feature it lacks.
void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtTestHandler(type, context, message);
}

}  // namespace

void PrepareApplication(const QTemporaryDir& workingDirectory) {
    // The previous handler is kept as the target for all other messages. A second call would store
    // this filter as its own target and recurse without end.
    qtTestHandler = qInstallMessageHandler(DropOffscreenNotices);
    karvon::ConfigureApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QDir::setCurrent(workingDirectory.path());
    karvon::SetDecimalSeparator('.');
}

void PickItem(QComboBox* list, const QString& text) {
    const int index = list->findText(text, Qt::MatchExactly);
    // A failed check leaves only this helper; the calling test runs on, already marked as failed.
    QVERIFY2(index >= 0, qPrintable(text + " is not in " + list->objectName()));
    list->showPopup();
    QAbstractItemView* view = list->view();
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
}

void Click(QAbstractButton* button) {
    // Near the left edge, where the indicator and caption are.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

QStringList ResultTexts(const karvon::TMainForm& form) {
    QStringList texts;
    for (const QLineEdit* box : {form.SynEdit, form.RefEdit, form.PostEdit, form.FvcoEdit, form.FrefEdit,
                                 form.LockTimeEdit, form.FdivEdit})
        texts.append(box->text());
    return texts;
}

QColor ShownBackground(QLineEdit* box) {
    // Right of any text, inside the frame.
    const QImage image = box->grab().toImage();
    return image.pixelColor(image.width() - 5, image.height() / 2);
}

int DarkestTextLightness(QLineEdit* box) {
    const QImage image = box->grab().toImage();
    int darkest = 255;
    // Three pixels are skipped on each side to keep the frame out of the minimum.
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    return darkest;
}
