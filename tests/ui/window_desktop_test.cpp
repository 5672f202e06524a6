// How the windows meet the desktop: screen readers, dark themes, drop-down
// lists, keyboard habits, the taskbar and high-density screens. ctest runs
// this program at scale factors 1, 1.5 and 2.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QtMath>
#include <cmath>
#include <memory>

#include "main_form_fixture.h"
#include "ui/Unit1.h"
#include "session/app_title.h"
#include "ui/family_picture.h"
#include "session/window_texts.h"
#include "ui_test_class.h"

using namespace karvon;

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& color) {
    // Turns an sRGB component of 0 to 1 into linear light: a straight line near black, a power
    // curve above it. A grey of 53 is 0.208 and comes out near 0.036.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double Contrast(const QColor& first, const QColor& second) {
    const double a = Luminance(first);
    const double b = Luminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A dark desktop theme, as a user of one has it.
QPalette DarkPalette() {
    // The two colours are the button and the window ground; Qt derives the remaining roles from
    // them, and the loop below replaces the ones that matter for text.
    QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
    // The Disabled group keeps the derived colours. In the two groups set here, 220 on the 45
    // ground gives a contrast of about 10:1.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::WindowText, QColor(220, 220, 220));
        dark.setColor(group, QPalette::Text, QColor(220, 220, 220));
        dark.setColor(group, QPalette::ButtonText, QColor(220, 220, 220));
        dark.setColor(group, QPalette::Base, QColor(30, 30, 30));
    }
    return dark;
}

// The greatest contrast between any painted pixel and the ground: the text's own.
double ShownTextContrast(QWidget* label) {
    // The grab holds device pixels, so at scale factor 2 the loops visit four times as many pixels
    // as at 1.
    const QImage image = label->grab().toImage();
    const QColor ground = label->palette().color(QPalette::Window);
    // 1 is the lowest possible ratio. A label that paints nothing but its ground returns it and so
    // fails the 4.5 limit; blended edge pixels lie in between and never beat a full stroke.
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, Contrast(image.pixelColor(x, y), ground));
    return best;
}

// Without an accessibility interface the text is empty, which the name check reports as a missing
// name.
QString AccessibleText(QWidget* control, QAccessible::Text kind) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(kind) : QString();
}

// Red has to be strong and lead both other channels by more than 60: (200, 60, 60) counts, while
// the orange (200, 150, 40) does not, as 200 is not above 210. Mostly transparent pixels are
// passed over.
bool Reddish(const QColor& color) {
    return color.alpha() > 128 && color.red() > 140 && color.red() > color.green() + 60 &&
           color.red() > color.blue() + 60;
}

}  // namespace

class TWindowDesktopTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    // Held by pointer so that a test can drop the windows and build them again under another
    // palette.
    std::unique_ptr<TMainFormFixture> m_fixture;

    // The reference ends with the fixture, so fetch it again after a reset.
    TMainForm& Form() { return m_fixture->Form; }

private slots:
    void initTestCase() { PrepareApplication(m_workingDirectory); }
    // Qt Test calls this before each test function and each data row, so a pick made in one row
    // does not carry over into the next.
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Every control that takes the focus or shows a result is announced by a
    // name of its own; results also say their unit.
    void ScreenReadersHearADistinctNameForEveryControl() {
        TNewOscForm dialog(m_fixture->Messages, m_fixture->UserOscillators, &Form());
        // These boxes are checked even when they refuse the focus, because a user still needs to
        // hear what they hold.
        const QList<QLineEdit*> results{Form().SynEdit,   Form().RefEdit,      Form().PostEdit, Form().FvcoEdit,
                                        Form().FrefEdit, Form().LockTimeEdit, Form().FdivEdit};
        for (QWidget* window : {static_cast<QWidget*>(&Form()), static_cast<QWidget*>(&dialog)}) {
            QStringList names;
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const bool result = results.contains(qobject_cast<QLineEdit*>(control));
                // The dialog has the main form as its parent, so the search through the form also
                // finds the dialog's controls. Comparing window() leaves each control to its own
                // window's turn.
                if (control->window() != window || (control->focusPolicy() == Qt::NoFocus && !result))
                    continue;
                const QString name = AccessibleText(control, QAccessible::Name);
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName() + " has no name"));
                // Names have to differ within one window only; the list starts empty for the
                // other.
                QVERIFY2(!names.contains(name), qPrintable(control->objectName() + " repeats " + name));
                names.append(name);
                if (result)
                    QVERIFY2(AccessibleText(control, QAccessible::Description)
                                 .contains(QRegularExpression("MHz|hexadecimal|microseconds")),
                             qPrintable(control->objectName() + " names no unit"));
            }
            // Guards against a loop that skipped everything: without a least number of names, a
            // filter that matched no control would pass.
            QVERIFY(names.size() >= (window == &dialog ? 3 : 14));
        }
    }

    void CaptionsNameTheirControls_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("control");
        for (const auto& [caption, control] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Label1", "CBoxCrystals"},
                 {"Label2", "CBoxBus"},
                 {"Label3", "SynEdit"},
                 {"Label4", "RefEdit"},
                 {"Label5", "PostEdit"},
                 {"Label11", "FvcoEdit"},
                 {"Label20", "FrefEdit"},
                 {"Label12", "LockTimeEdit"},
                 {"Label13", "FdivEdit"}})
            QTest::newRow(caption) << QString::fromLatin1(caption) << QString::fromLatin1(control);
    }
    void CaptionsNameTheirControls() {
        QFETCH(QString, caption);
        QFETCH(QString, control);
        auto* label = Form().findChild<QLabel*>(caption);
        QVERIFY(label);
        // The buddy ties a caption to its control, and Qt can take the control's accessible name
        // from it.
        QCOMPARE(label->buddy(), Form().findChild<QWidget*>(control));
    }

    // Under a dark desktop palette, set before the windows are built, the text
    // on the designed ground stays dark and the boxes readable (WCAG AA, 4.5:1).
    void DarkDesktopPaletteLeavesTextReadable() {
        // The fixture from init() was built under the old palette, so it goes before the change
        // and a new one is built after it.
        m_fixture.reset();
        const QPalette desktop = QApplication::palette();
        // A failed check returns early, so the palette is put back by a guard; otherwise the later
        // tests would run dark.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        QApplication::setPalette(DarkPalette());
        m_fixture = std::make_unique<TMainFormFixture>();
        TNewOscForm dialog(m_fixture->Messages, m_fixture->UserOscillators, &Form());
        // Children of a disabled dialog count as disabled too, and its boxes would then be judged
        // by their Disabled colours.
        dialog.setEnabled(true);
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        PickItem(Form().CBoxBus, QStringLiteral("40.00000"));

        // A failed check leaves only this lambda. The test is marked as failed, yet the remaining
        // controls are still measured and reported.
        const auto check = [](QWidget* control, QPalette::ColorRole text, QPalette::ColorRole ground,
                              QPalette::ColorGroup group = QPalette::Active) {
            const QPalette palette = control->palette();
            const double contrast = Contrast(palette.color(group, text), palette.color(group, ground));
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(control->objectName()).arg(contrast)));
        };
        for (QWidget* window : {static_cast<QWidget*>(&Form()), static_cast<QWidget*>(&dialog)}) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                // A label without text has no strokes to measure, so only its palette is checked.
                if (!label->text().isEmpty())
                    QVERIFY2(ShownTextContrast(label) >= 4.5, qPrintable(label->objectName()));
                check(label, QPalette::WindowText, QPalette::Window);
            }
            for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
                check(group, QPalette::WindowText, QPalette::Window);
                check(group, QPalette::Text, QPalette::Window);  // Fusion paints the title in Text
            }
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                // A push button paints its caption on its own face; the other buttons, such as
                // check boxes and radio buttons, paint it on the window's ground.
                if (qobject_cast<QPushButton*>(button))
                    check(button, QPalette::ButtonText, QPalette::Button);
                else
                    check(button, QPalette::WindowText, QPalette::Window);
            }
            // A disabled box is painted from the Disabled group, so that is the one to measure.
            for (QLineEdit* box : window->findChildren<QLineEdit*>())
                check(box, QPalette::Text, QPalette::Base, box->isEnabled() ? QPalette::Active : QPalette::Disabled);
            for (QComboBox* list : window->findChildren<QComboBox*>())
                check(list, QPalette::ButtonText, QPalette::Button);
        }
        QVERIFY(DarkestTextLightness(Form().SynEdit) < 110);
        // scripts/window-screenshots.sh keeps this look for the documentation.
        if (const QString path = qEnvironmentVariable("KARVON_DARK_SCREENSHOT"); !path.isEmpty())
            QVERIFY(Form().grab().save(path));
    }

    // A pop-up shows 8 rows with a scroll bar, not the 3748-entry list as tall as the screen.
    void ListsOpenWithAtMostEightRows_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("oscillators") << "CBoxCrystals";
        QTest::newRow("bus frequencies") << "CBoxBus";
    }
    void ListsOpenWithAtMostEightRows() {
        QFETCH(QString, list);
        // The bus list is judged after an oscillator is chosen; the next check makes sure that it
        // is then long enough.
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        auto* box = Form().findChild<QComboBox*>(list);
        // With 8 entries or fewer no scroll bar would be needed, and the test would prove nothing.
        QVERIFY(box->count() > 8);
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        const int row = view->sizeHintForRow(0);
        // The hint is -1 when the view has no such row, and the height is a divisor below.
        QVERIFY(row > 0);
        // Whole rows only: a viewport of 165 pixels with rows of 20 gives 8.
        const int rowsShown = view->viewport()->height() / row;
        // Read before the pop-up closes, since nothing inside a hidden window counts as visible.
        const bool scrollBarShown = view->verticalScrollBar()->isVisible();
        box->hidePopup();
        QVERIFY(scrollBarShown);
        QCOMPARE(rowsShown, 8);
        // Leaves room for a frame but not for a long list: with rows of 20 pixels the pop-up must
        // stay under 196, of which eight rows take 160.
        QVERIFY(view->window()->height() < 9 * row + 16);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
    }

    // Enter or Return on a focused button presses it, as Space does.
    void EnterOnAFocusedButtonPressesIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return on About") << "BitBtn1" << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter on About") << "BitBtn1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Return on Add New Osc") << "NewOscButton" << int(Qt::Key_Return) << int(Qt::NoModifier);
    }
    void EnterOnAFocusedButtonPressesIt() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TNewOscForm dialog(m_fixture->Messages, m_fixture->UserOscillators, &Form());
        NewOscForm = &dialog;
        // Declared after the dialog, so it runs first and the global pointer never outlives the
        // object it points to.
        const auto forget = qScopeGuard([] { NewOscForm = nullptr; });
        // Keyboard focus needs the active window, so wait for it before giving the button the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        auto* pushButton = Form().findChild<QPushButton*>(button);
        pushButton->setFocus();
        // Runs inside the dialog's own event loop, should the key open it.
        bool dialogOpened = false;
        // A modal dialog would keep keyClick() from returning, so the closer is started beforehand
        // and fires in the dialog's loop. As a local object it also cannot fire after the test has
        // ended, as when the key only shows the About text.
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, &dialog, [&] {
            dialogOpened = dialog.isVisible();
            if (dialogOpened)
                dialog.done(QDialog::Rejected);
        });
        closer.start(0);
        QTest::keyClick(pushButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The whole list is compared, so a key that pressed the button twice would fail as well.
        if (button == "BitBtn1")
            QCOMPARE(m_fixture->Messages.Messages, QStringList{QString::fromLatin1(AboutText)});
        else
            QVERIFY(dialogOpened);
    }

    // The taskbar entry names the application, not the window's caption.
    void TaskbarShowsTheApplicationTitle() {
        QCOMPARE(Form().windowIconText(), QString::fromLatin1(ApplicationTitle));
    }

    // A blue disc with a light mark, no red that reads as "close" or "error".
    void AboutGlyphReadsAsHelp() {
        const QSize size = Form().BitBtn1->iconSize();
        for (qreal density : {1.0, 2.0}) {
            const QImage glyph = Form().BitBtn1->icon().pixmap(size, density).toImage();
            // The pixmap is counted in device pixels: an icon of 16 by 16 has to come as 32 by 32
            // at density 2.
            QCOMPARE(glyph.size(), size * density);
            int blue = 0;
            int light = 0;
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x) {
                    const QColor pixel = glyph.pixelColor(x, y);
                    QVERIFY2(!Reddish(pixel), qPrintable(QStringLiteral("red at %1,%2").arg(x).arg(y)));
                    // The condition adds 1 or 0. An opaque (40, 90, 200) counts as blue, since 200
                    // is above 120.
                    blue += pixel.alpha() > 200 && pixel.blue() > pixel.red() + 80;
                    light += pixel.alpha() > 200 && pixel.lightness() > 220;
                }
            // The limits grow with the picture: of 32 by 32 = 1024 pixels, more than 341 must be
            // blue and more than 25 light.
            const int area = glyph.width() * glyph.height();
            QVERIFY2(blue > area / 3, "no blue disc");
            QVERIFY2(light > area / 40, "no mark on the disc");
        }
    }

    // Drawn for the screen's density, not scaled up from 96 dpi.
    void PicturesAreSharpAtTheScreensDensity() {
        const qreal density = Form().devicePixelRatioF();
        for (QLabel* image : {Form().ImageKarvon, Form().ImageDorna}) {
            const QPixmap picture = image->pixmap();
            QCOMPARE(picture.devicePixelRatio(), density);
            // Sizes are rounded up, so that a side of 101 needs 152 pixels at 1.5 and no edge is
            // cut off.
            QCOMPARE(picture.size(), QSize(qCeil(FamilyPictureWidth * density), qCeil(FamilyPictureHeight * density)));
        }
        const QIcon icon = Form().windowIcon();
        for (qreal factor : {1.5, 2.0}) {
            const QImage sharp = icon.pixmap(QSize(16, 16), factor).toImage();
            QCOMPARE(sharp.size(), QSize(qCeil(16 * factor), qCeil(16 * factor)));
            const QImage base = icon.pixmap(QSize(16, 16), 1.0).toImage();
            // An icon drawn once and enlarged would equal one of these two scalings of its
            // 16-pixel picture. Both sides are brought to one format first, because images of
            // different formats may compare as unequal.
            for (Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation})
                QVERIFY(sharp.convertToFormat(QImage::Format_ARGB32) !=
                        base.scaled(sharp.size(), Qt::IgnoreAspectRatio, mode).convertToFormat(QImage::Format_ARGB32));
        }
        // The window's own pictures at 2: the text on the chip is not a doubled 96-dpi one.
        const QImage twice = KarvonPicture(2.0).toImage();
        const QImage once = KarvonPicture(1.0).toImage();
        // The sizes must match before the contents are compared, or the inequality below would
        // hold for any two pictures.
        QCOMPARE(twice.size(), once.size() * 2);
        QVERIFY(twice.convertToFormat(QImage::Format_RGB32) !=
                once.scaled(twice.size()).convertToFormat(QImage::Format_RGB32));
    }
};

KARVON_UI_TEST_CLASS(TWindowDesktopTest);
#include "window_desktop_test.moc"
