// Ctrl+C in the window: the shown results go to the clipboard as a C fragment.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <memory>

#include "main_form_fixture.h"
#include "ui_test_class.h"

using namespace karvon;

// Makes picks in the window, presses Ctrl+C and reads the clipboard back. The clipboard outlives
// the window, so init writes a marker text into it before each test. A test that expects no copy
// looks for the marker unchanged, and one that expects a copy looks for parts of the fragment.
class TMainFormCopyTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    std::unique_ptr<TMainFormFixture> m_fixture;

    TMainForm& Form() { return m_fixture->Form; }
    // The shortcut belongs to the window, so the window must be the active one.
    void PressCopy() {
        Form().activateWindow();
        // On failure QVERIFY leaves only this helper; the calling test goes on with the clipboard
        // as it was.
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        QTest::keyClick(&Form(), Qt::Key_C, Qt::ControlModifier);
    }
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }

private slots:
    void initTestCase() { PrepareApplication(m_workingDirectory); }
    void init() {
        m_fixture = std::make_unique<TMainFormFixture>();
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }
    void cleanup() { m_fixture.reset(); }

    void CopiesTheShownResultsAfterTheTypicalRun() {
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        PickItem(Form().CBoxBus, QStringLiteral("40.00000"));
        PressCopy();
        const QString copied = Clipboard();
        // Only parts of the text are checked, so wording and layout between them may change
        // without failing the test.
        QVERIFY2(copied.contains(QStringLiteral("Karvon")), qPrintable(copied));
        QVERIFY(copied.contains(QStringLiteral("16.0000 MHz")));
        QVERIFY(copied.contains(QStringLiteral("40.00000 MHz")));
        QVERIFY(copied.contains(QStringLiteral("80.00 MHz")));
        QVERIFY(copied.contains(QStringLiteral("8.00 MHz")));
        QVERIFY(copied.contains(QStringLiteral("182.00 us")));
        QVERIFY(copied.contains(QStringLiteral("#define SYNR_VALUE    0x44")));
        QVERIFY(copied.contains(QStringLiteral("#define REFDV_VALUE   0x81")));
        QVERIFY(copied.contains(QStringLiteral("#define POSTDIV_VALUE 0x00")));
        QVERIFY(copied.contains(QStringLiteral("#define FDIV_VALUE    0x0F")));
        // Copying must leave the boxes as they were.
        QCOMPARE(ResultTexts(Form()), (QStringList{"0x44", "0x81", "0x00", "80.00", "8.00", "182.00", "0x0F"}));
    }

    void CopiesNothingWhileNoResultIsShown() {
        PressCopy();
        QCOMPARE(Clipboard(), QStringLiteral("untouched"));

        // An oscillator alone fills the bus list but no result box, so there is still nothing to
        // copy.
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        PressCopy();
        QCOMPARE(Clipboard(), QStringLiteral("untouched"));

        PickItem(Form().CBoxBus, QStringLiteral("40.00000"));
        // Results were shown a moment ago, and the family switch emptied them: what counts is the
        // window now, not the last calculation.
        Click(Form().RadioButtonDorna);
        PressCopy();
        QCOMPARE(Clipboard(), QStringLiteral("untouched"));
    }

    void CopiesTheLatestPickOnly() {
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        PickItem(Form().CBoxBus, QStringLiteral("40.00000"));
        // A new oscillator empties the boxes, so the results for 16 MHz can no longer be copied.
        PickItem(Form().CBoxCrystals, QStringLiteral("4.0000"));
        PressCopy();
        QCOMPARE(Clipboard(), QStringLiteral("untouched"));
        PickItem(Form().CBoxBus, QStringLiteral("40.00000"));
        PressCopy();
        QVERIFY(Clipboard().contains(QStringLiteral("4.0000 MHz")));
        // The same 40 MHz bus gave 0x44 from 16 MHz, so 0x49 shows that the fragment comes from
        // the new pick.
        QVERIFY(Clipboard().contains(QStringLiteral("#define SYNR_VALUE    0x49")));
    }
};

KARVON_UI_TEST_CLASS(TMainFormCopyTest);
#include "main_form_copy_test.moc"
