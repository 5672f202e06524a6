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
#include <QTest>
#include <memory>

#include "main_form_fixture.h"
#include "ui/family_picture.h"
#include "ui/window_colors.h"

using namespace karvon;

class TMainFormLayoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    std::unique_ptr<TMainFormFixture> m_fixture;

    TMainForm& Form() { return m_fixture->Form; }

    template <typename Control = QWidget>
    Control* Find(const QString& name) {
        auto* control = Form().findChild<Control*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }

private slots:
    void initTestCase() { PrepareApplication(m_workingDirectory); }
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void ControlsStandWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("designed");
        const auto row = [](const char* name, const char* parent, QRect designed) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << designed;
        };
        row("Label17", "MainForm", {8, 345, 242, 16});
        row("GroupBox2", "MainForm", {8, 8, 188, 135});
        row("Label1", "GroupBox2", {19, 24, 44, 13});
        row("Label2", "GroupBox2", {19, 106, 46, 13});
        row("Label6", "GroupBox2", {157, 24, 20, 13});
        row("Label7", "GroupBox2", {157, 106, 20, 13});
        row("NewOscButton", "GroupBox2", {69, 63, 82, 25});
        row("GroupBox1", "MainForm", {202, 8, 132, 135});
        row("Label3", "GroupBox1", {27, 24, 26, 13});
        row("Label4", "GroupBox1", {21, 63, 32, 13});
        row("Label5", "GroupBox1", {10, 105, 43, 13});
        row("Label8", "GroupBox1", {106, 24, 18, 13});
        row("Label9", "GroupBox1", {106, 63, 18, 13});
        row("Label10", "GroupBox1", {106, 105, 18, 13});
        row("CBoxCrystals", "MainForm", {77, 24, 82, 21});
        row("CBoxBus", "MainForm", {75, 110, 84, 21});
        row("SynEdit", "MainForm", {261, 29, 41, 21});
        row("RefEdit", "MainForm", {261, 68, 41, 21});
        row("PostEdit", "MainForm", {261, 110, 41, 21});
        row("GroupBox3", "MainForm", {165, 149, 169, 190});
        row("Label11", "GroupBox3", {40, 19, 50, 13});
        row("Label12", "GroupBox3", {23, 100, 67, 13});
        row("Label15", "GroupBox3", {143, 19, 20, 13});
        row("Label14", "GroupBox3", {143, 100, 11, 13});
        row("Label20", "GroupBox3", {24, 59, 66, 13});
        row("Label21", "GroupBox3", {143, 59, 20, 13});
        row("Label13", "GroupBox3", {67, 140, 23, 13});
        row("Label16", "GroupBox3", {143, 140, 18, 13});
        row("LockTimeEdit", "GroupBox3", {96, 100, 41, 21});
        row("FvcoEdit", "GroupBox3", {96, 16, 41, 21});
        row("FrefEdit", "GroupBox3", {96, 57, 41, 21});
        row("GroupBox4", "MainForm", {8, 149, 151, 190});
        row("ImageKarvon", "GroupBox4", {3, 59, 130, 120});
        row("ImageDorna", "GroupBox4", {3, 59, 130, 120});
        row("RadioButtonKarvon", "MainForm", {20, 162, 113, 27});
        row("RadioButtonDorna", "MainForm", {20, 185, 113, 17});
        row("BitBtn1", "MainForm", {259, 342, 75, 25});
        row("FdivEdit", "MainForm", {261, 289, 41, 21});
        row("IntegerCheckBox", "MainForm", {27, 51, 113, 17});
    }

    // Captions keep their designed place and height; one wider than its box
    // widens to the right, as an auto-sized caption does, and stays in its parent.
    void ControlsStandWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, designed);
        const QWidget* control = Find(name);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        const QRect actual = control->geometry();
        QCOMPARE(actual.topLeft(), designed.topLeft());
        QCOMPARE(actual.height(), designed.height());
        QVERIFY(actual.width() >= designed.width());
        QVERIFY(control->parentWidget()->rect().contains(actual));
    }

    void CaptionsReadAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* name, const char* caption) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption);
        };
        row("Label17", "Karvon (Lumara, Tolvi, Dorna, Quessa) vOVU calculator Beta");
        row("Label1", "Oscillator");
        row("Label2", "Bus Freq.");
        row("Label3", "SYNR");
        row("Label4", "REFDV");
        row("Label5", "POSTDIV");
        row("Label6", "MHz");
        row("Label7", "MHz");
        row("Label8", "hex");
        row("Label9", "hex");
        row("Label10", "hex");
        row("Label11", "VCO Freq.");
        row("Label12", "Max Lock time");
        row("Label13", "FDIV");
        row("Label14", "us");
        row("Label15", "MHz");
        row("Label16", "hex");
        row("Label20", "REFCLK Freq.");
        row("Label21", "MHz");
        row("GroupBox1", "Register settings");
        row("GroupBox2", "Select Frequency");
        row("GroupBox3", "Statistics");
        row("GroupBox4", "Select MCU Family");
        row("NewOscButton", "Add New Osc");
        row("RadioButtonKarvon", "Karvon (Lumara, Tolvi)");
        row("RadioButtonDorna", "Dorna (Quessa)");
        row("BitBtn1", "About");
        row("IntegerCheckBox", " Integer osc. only");
    }

    // The whole caption shows: nothing is cut off.
    void CaptionsReadAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        const QWidget* control = Find(name);
        QString shown;
        if (auto* label = qobject_cast<const QLabel*>(control))
            shown = label->text();
        else if (auto* group = qobject_cast<const QGroupBox*>(control))
            shown = group->title();
        else if (auto* button = qobject_cast<const QAbstractButton*>(control))
            shown = button->text();
        QCOMPARE(shown, caption);
        int needed = control->fontMetrics().horizontalAdvance(caption);
        if (auto* button = qobject_cast<const QPushButton*>(control))
            needed += (button->icon().isNull() ? 0 : button->iconSize().width()) + 8;  // glyph and frame
        else if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLabel*>(control))
            needed = control->sizeHint().width();
        QVERIFY2(needed <= control->width(), qPrintable(name + " is cut off"));
    }

    void WindowIsSkyBlueAtItsDesignedPlace() {
        QCOMPARE(Form().objectName(), QStringLiteral("MainForm"));
        QCOMPARE(Form().windowTitle(), QStringLiteral("Karvon vOVU Zeda Beta"));
        QCOMPARE(Form().size(), QSize(342, 371));
        QCOMPARE(Form().pos(), QPoint(100, 100));
        QCOMPARE(Form().palette().color(QPalette::Window), QColor(166, 202, 240));
        QCOMPARE(Form().grab().toImage().pixelColor(2, 2), QColor(166, 202, 240));
        QVERIFY(!Form().windowIcon().isNull());
        QVERIFY(Form().windowIcon().availableSizes().contains(QSize(16, 16)));
    }

    // Outer width 350 and height 370 to 420 with the designed 8 x 27 frame.
    void SizeStaysWithinItsLimits_data() {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("as designed") << QSize(342, 371) << QSize(342, 371);
        QTest::newRow("narrower and lower") << QSize(200, 100) << QSize(342, 343);
        QTest::newRow("wider and higher") << QSize(800, 900) << QSize(342, 393);
        QTest::newRow("height within range") << QSize(342, 380) << QSize(342, 380);
    }
    void SizeStaysWithinItsLimits() {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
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
        QCOMPARE(crystals.size(), 49);
        QCOMPARE(crystals.front(), QStringLiteral("2.0000"));
        QCOMPARE(crystals.back(), QStringLiteral("50.0000"));
        QCOMPARE(Form().CBoxCrystals->currentIndex(), -1);
        QCOMPARE(Form().CBoxCrystals->currentText(), QString());
        QCOMPARE(Form().CBoxBus->count(), 0);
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
        QCOMPARE(ShownBackground(box), QColor(255, 255, 255));
    }

    void ListsArePickOnly() {
        QVERIFY(!Form().CBoxCrystals->isEditable());
        QVERIFY(!Form().CBoxBus->isEditable());
    }

    void TabVisitsTheControlsInDesignedOrder_data() {
        QTest::addColumn<bool>("dorna");
        QTest::addColumn<QStringList>("order");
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
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        if (dorna)
            Click(Form().RadioButtonDorna);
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
        image->show();
        const QImage picture = image->pixmap().toImage();
        QCOMPARE(picture.size(), QSize(FamilyPictureWidth, FamilyPictureHeight));
        QCOMPARE(picture.pixelColor(0, 0), QColor(166, 202, 240));
        const QImage shown = image->grab().toImage().convertToFormat(picture.format());
        QCOMPARE(shown.size(), QSize(130, 120));
        QCOMPARE(shown, picture.copy(0, 0, 130, 120));
    }

    void FamilyPicturesDiffer() {
        QVERIFY(Form().ImageKarvon->pixmap().toImage() != Form().ImageDorna->pixmap().toImage());
    }

    void AboutButtonIsNotADefaultButton() {
        QVERIFY(!Form().BitBtn1->isDefault());
        QVERIFY(!Form().BitBtn1->autoDefault());
        QVERIFY(!Form().BitBtn1->icon().isNull());
    }
};

QTEST_MAIN(TMainFormLayoutTest)
#include "main_form_layout_test.moc"
