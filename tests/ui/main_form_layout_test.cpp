// The main window as designed: controls, window properties, start state, keyboard order.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <memory>

#include "layout/form_layout.h"
#include "main_form_fixture.h"
#include "ui/family_picture.h"
#include "ui/window_colors.h"
#include "ui_test_class.h"

using namespace karvon;

// Compares the real window with the layout table and with fixed expected values. Each test
// function, and each row of a data-driven one, gets a window of its own, so a test may resize,
// click or show things without putting them back.
class TMainFormLayoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    // Filled by init() and emptied by cleanup(). In initTestCase() there is no window yet, so
    // Form() must not be called there.
    std::unique_ptr<TMainFormFixture> m_fixture;

    TMainForm& Form() { return m_fixture->Form; }

    // Looks the control up by object name anywhere below the window. A missing name or a wrong
    // type ends the whole program, so callers use the result without a null check.
    template <typename Control = QWidget>
    Control* Find(const QString& name) {
        auto* control = Form().findChild<Control*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }

private slots:
    // The directory is a member, so it lasts until every test has run.
    void initTestCase() { PrepareApplication(m_workingDirectory); }
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Every control of the layout table: named, in its parent, at its place, inside the parent.
    // A caption wider than its box widens it to the right, as an auto-sized one does.
    void ControlsStandWhereDesigned() {
        for (const layout::TControlPlace* place : layout::MainFormPlaces) {
            const QString name = QString::fromLatin1(place->Name);
            const QWidget* control = Find(name);
            // A place without a parent belongs directly to the window, whose object name is
            // MainForm.
            QCOMPARE(control->parentWidget()->objectName(),
                     place->Parent ? QString::fromLatin1(place->Parent->Name) : QStringLiteral("MainForm"));
            QCOMPARE(control->pos(), QPoint(place->Left, place->Top));
            QCOMPARE(control->height(), place->Height);
            QVERIFY2(control->width() >= place->Width, qPrintable(name));
            // geometry() is in the parent's coordinates, as is the parent's rect(), so a caption
            // that widened its control too far fails here.
            QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                     qPrintable(name + " leaves its parent"));
        }
    }

    // Controls overlap only where the design has them overlap: a control widened
    // for its caption runs into nothing. A group box may frame controls placed over it.
    void ControlsOverlapOnlyAsDesigned() {
        // The designed boxes are in window coordinates, like the mapTo() results below, because
        // the two controls may have different parents.
        const auto designed = [](const layout::TControlPlace* place) {
            return QRect(place->WindowLeft(), place->WindowTop(), place->Width, place->Height);
        };
        for (const layout::TControlPlace* a : layout::MainFormPlaces)
            for (const layout::TControlPlace* b : layout::MainFormPlaces) {
                // Taking a pair only in one address order checks it once and skips a control
                // against itself. A control lies inside its own parent, so that overlap is
                // expected.
                if (a >= b || a->Parent == b || b->Parent == a)
                    continue;
                const QWidget* controlA = Find(QString::fromLatin1(a->Name));
                const QWidget* controlB = Find(QString::fromLatin1(b->Name));
                const QRect shownA(controlA->mapTo(&Form(), QPoint(0, 0)), controlA->size());
                const QRect shownB(controlB->mapTo(&Form(), QPoint(0, 0)), controlB->size());
                // Passes pairs that do not meet on screen and pairs whose designed boxes already
                // meet, which leaves overlaps such as those created by a control growing.
                if (!shownA.intersects(shownB) || designed(a).intersects(designed(b)))
                    continue;
                // The group box must contain the other control completely; one that merely crosses
                // its border fails.
                const bool framed = (qobject_cast<const QGroupBox*>(controlA) && shownA.contains(shownB)) ||
                                    (qobject_cast<const QGroupBox*>(controlB) && shownB.contains(shownA));
                QVERIFY2(framed, qPrintable(QStringLiteral("%1 overlaps %2").arg(a->Name, b->Name)));
            }
    }

    // Each caption reads as designed and shows whole: its text, with a button's
    // indicator or glyph, fits the width the control has.
    void CaptionsShowWhole() {
        for (const layout::TControlPlace* place : layout::MainFormPlaces) {
            const QString caption = QString::fromLatin1(place->Caption);
            if (caption.isEmpty())
                continue;
            const QString name = QString::fromLatin1(place->Name);
            const QWidget* control = Find(name);
            const QStyle* style = control->style();
            // Starts with the bare text in the control's own font; the button branches add what is
            // drawn beside it. For a check box with a 13 pixel indicator and 6 pixels of spacing,
            // a 50 pixel caption needs 69.
            int needed = control->fontMetrics().horizontalAdvance(caption);
            QString shown;
            if (auto* label = qobject_cast<const QLabel*>(control)) {
                shown = label->text();
            } else if (auto* group = qobject_cast<const QGroupBox*>(control)) {
                shown = group->title();
            } else if (auto* radio = qobject_cast<const QRadioButton*>(control)) {
                shown = radio->text();
                needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            } else if (auto* check = qobject_cast<const QCheckBox*>(control)) {
                shown = check->text();
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            } else if (auto* button = qobject_cast<const QPushButton*>(control)) {
                shown = button->text();
                // Without an icon only the 8 pixels are added.
                needed += (button->icon().isNull() ? 0 : button->iconSize().width()) + 8;  // glyph and frame
            }
            // shown stays empty for a control of any other type, so a captioned one that no branch
            // knows fails here instead of passing unmeasured.
            QCOMPARE(shown, caption);
            QVERIFY2(needed <= control->width(),
                     qPrintable(QStringLiteral("%1 is cut off: %2 of %3 pixels").arg(name).arg(needed).arg(control->width())));
        }
    }

    void WindowIsSkyBlueAtItsDesignedPlace() {
        QCOMPARE(Form().objectName(), QStringLiteral("MainForm"));
        QCOMPARE(Form().windowTitle(), QStringLiteral("Karvon vOVU Zeda Beta"));
        QCOMPARE(Form().size(), QSize(342, 371));
        QCOMPARE(Form().pos(), QPoint(100, 100));
        QCOMPARE(Form().palette().color(QPalette::Window), QColor(166, 202, 240));
        // The palette entry alone does not prove the painting, so a pixel near the corner is read
        // as well.
        QCOMPARE(Form().grab().toImage().pixelColor(2, 2), QColor(166, 202, 240));
        QVERIFY(!Form().windowIcon().isNull());
        QVERIFY(Form().windowIcon().availableSizes().contains(QSize(16, 16)));
    }

    // Outer width 350 and height 370 to 420 with the designed 8 x 27 frame.
    void SizeStaysWithinItsLimits_data() {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("as designed") << QSize(342, 371) << QSize(342, 371);
        // The client limits are the outer ones less the frame: 350 - 8 = 342 wide, 370 - 27 = 343
        // and 420 - 27 = 393 high. A height of 100 is raised to 343 and 900 is cut to 393; both
        // widths end at 342.
        QTest::newRow("narrower and lower") << QSize(200, 100) << QSize(342, 343);
        QTest::newRow("wider and higher") << QSize(800, 900) << QSize(342, 393);
        QTest::newRow("height within range") << QSize(342, 380) << QSize(342, 380);
    }
    void SizeStaysWithinItsLimits() {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        // The window clamps the request itself, so the size can be compared at once.
        Form().resize(requested);
        QCOMPARE(Form().size(), expected);
    }

    void TitleBarOffersNoMaximising() {
        const Qt::WindowFlags flags = Form().windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    }

    void FontsAreTahomaAtTheirPixelHeights() {
        const QFont windowFont = Form().font();
        QCOMPARE(windowFont.pixelSize(), 11);
        QCOMPARE(Find("Label1")->font(), windowFont);
        // QFontInfo tells which font was really found, not which was asked for. Where Tahoma is
        // not available, DejaVu Sans is accepted in its place.
        const QString family = QFontInfo(windowFont).family();
        QVERIFY2(family == "Tahoma" || family == "DejaVu Sans", qPrintable(family));
        QCOMPARE(QFontInfo(Find("Label17")->font()).family(), family);
        QCOMPARE(Find("Label17")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }

    // 13 pixels where the title fits its box; never cut off.
    void TitleFitsItsBox() {
        const auto* title = Find<QLabel>("Label17");
        QVERIFY(title->font().pixelSize() <= 13);
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->width());
        QVERIFY(QFontMetrics(title->font()).height() <= title->height());
    }

    void StartStateShowsKarvonWholeMhzAndNoResults() {
        const QStringList crystals = Items(Form().CBoxCrystals);
        // Whole steps from 2 to 50 MHz give 50 - 2 + 1 = 49 entries.
        QCOMPARE(crystals.size(), 49);
        QCOMPARE(crystals.front(), QStringLiteral("2.0000"));
        QCOMPARE(crystals.back(), QStringLiteral("50.0000"));
        // Index -1 means that the list is filled but nothing is picked.
        QCOMPARE(Form().CBoxCrystals->currentIndex(), -1);
        QCOMPARE(Form().CBoxCrystals->currentText(), QString());
        QCOMPARE(Form().CBoxBus->count(), 0);
        // Seven empty strings, one for each box that ResultTexts reads.
        QCOMPARE(ResultTexts(Form()), QStringList(7, QString()));
        QCOMPARE(ShownBackground(Form().FdivEdit), QColor(255, 255, 255));
        QVERIFY(Form().RadioButtonKarvon->isChecked());
        QVERIFY(!Form().RadioButtonDorna->isChecked());
        QVERIFY(Form().IntegerCheckBox->isChecked());
        QVERIFY(Form().ImageKarvon->isVisible());
        QVERIFY(!Form().ImageDorna->isVisible());
        QCOMPARE(m_fixture->State.IntegerOscOnly, 1);
        QCOMPARE(m_fixture->State.ActiveProfile.Family, mfKarvon);
        QVERIFY(m_fixture->Messages.Messages.isEmpty());
    }

    void ResultBoxesAreDisabledAndTakeNoFocus_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"SynEdit", "RefEdit", "PostEdit", "FvcoEdit", "FrefEdit", "LockTimeEdit", "FdivEdit"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void ResultBoxesAreDisabledAndTakeNoFocus() {
        QFETCH(QString, name);
        auto* box = Find<QLineEdit>(name);
        QVERIFY(!box->isEnabled());
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        // Styles commonly grey a disabled edit, so the colour is read from the painted box.
        QCOMPARE(ShownBackground(box), QColor(255, 255, 255));
    }

    void ListsArePickOnly() {
        QVERIFY(!Form().CBoxCrystals->isEditable());
        QVERIFY(!Form().CBoxBus->isEditable());
    }

    void TabVisitsTheControlsInDesignedOrder_data() {
        QTest::addColumn<bool>("dorna");
        QTest::addColumn<QStringList>("order");
        // Each order begins and ends with CBoxCrystals, so six Tab presses have to go once round
        // the window. Only the checked radio button is listed, because Tab skips the unchecked one
        // of an exclusive group.
        QTest::newRow("Karvon checked") << false
                                        << QStringList{"CBoxCrystals", "CBoxBus", "NewOscButton", "RadioButtonKarvon",
                                                       "BitBtn1", "IntegerCheckBox", "CBoxCrystals"};
        QTest::newRow("Dorna checked") << true
                                       << QStringList{"CBoxCrystals", "CBoxBus", "NewOscButton", "RadioButtonDorna",
                                                      "BitBtn1", "IntegerCheckBox", "CBoxCrystals"};
    }
    void TabVisitsTheControlsInDesignedOrder() {
        QFETCH(bool, dorna);
        QFETCH(QStringList, order);
        // Without an active window focusWidget() is null, and the loop below uses it unchecked.
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        if (dorna)
            Click(Form().RadioButtonDorna);
        // Set after the click, which may itself have moved the focus.
        Form().CBoxCrystals->setFocus();
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, order);
    }

    void OscillatorListHasTheFocusAtStart() {
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        QCOMPARE(QApplication::focusWidget(), Form().CBoxCrystals);
    }

    // Drawn unscaled from the top-left corner, so the right and bottom edges are cut.
    void FamilyPicturesAreCutAtTheirAreas_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Karvon") << QStringLiteral("ImageKarvon");
        QTest::newRow("Dorna") << QStringLiteral("ImageDorna");
    }
    void FamilyPicturesAreCutAtTheirAreas() {
        QFETCH(QString, name);
        auto* image = Find<QLabel>(name);
        // ImageDorna is hidden at start; showing it gives both rows the same state before the
        // grab.
        image->show();
        const QImage picture = image->pixmap().toImage();
        QCOMPARE(picture.size(), QSize(FamilyPictureWidth, FamilyPictureHeight));
        QCOMPARE(picture.pixelColor(0, 0), QColor(166, 202, 240));
        // Image equality takes the format into account, so the grab is brought to the format of
        // the picture first.
        const QImage shown = image->grab().toImage().convertToFormat(picture.format());
        QCOMPARE(shown.size(), QSize(130, 120));
        // An exact match with the top-left 130 x 120 pixels rules out scaling and centring.
        QCOMPARE(shown, picture.copy(0, 0, 130, 120));
    }

    void FamilyPicturesDiffer() {
        // Compares pixels, so two labels that were given the same picture by mistake fail.
        QVERIFY(Form().ImageKarvon->pixmap().toImage() != Form().ImageDorna->pixmap().toImage());
    }

    void AboutButtonIsNotADefaultButton() {
        QVERIFY(!Form().BitBtn1->isDefault());
        // In a dialog an auto-default button becomes the default once it has the focus, so both
        // flags have to be off.
        QVERIFY(!Form().BitBtn1->autoDefault());
        QVERIFY(!Form().BitBtn1->icon().isNull());
    }
};

KARVON_UI_TEST_CLASS(TMainFormLayoutTest);
#include "main_form_layout_test.moc"
