// Family switch, whole-MHz filter, About, the dialog button and locale changes.
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/decimal_separator.h"
#include "main_form_fixture.h"
#include "tests/catalogue/myosc_file.h"
#include "ui/Unit1.h"
#include "ui_test_class.h"

using namespace karvon;

// Covers the controls around the calculation: each action is done on the window, and then the
// lists, the result boxes and the calculator state are compared. CalculateWithWarning fills the
// boxes and turns the FDIV box red, and VerifyResultsEmptied checks that a list rebuild has undone
// this. The whole-MHz filter is on in a new window, so a list count depends on both the family and
// the filter. Some tests write the user's oscillator file or change the separator, and cleanup
// undoes both.
class TMainFormFamilyTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    std::unique_ptr<TMainFormFixture> m_fixture;

    TMainForm& Form() { return m_fixture->Form; }
    TRecordingMessageSink& Sink() { return m_fixture->Messages; }

    // Karvon catalogue, 2.2000 and bus 1.00000: every box filled and FdivEdit red.
    void CalculateWithWarning() {
        // The click toggles the filter. It is on in a new window and has to be off here, because
        // 2.2000 is not in the whole-MHz list.
        Click(Form().IntegerCheckBox);
        PickItem(Form().CBoxCrystals, QStringLiteral("2.2000"));
        PickItem(Form().CBoxBus, QStringLiteral("1.00000"));
        // Makes sure that the red is really there; without it the later check for white would
        // prove nothing.
        QCOMPARE(ShownBackground(Form().FdivEdit), QColor(255, 0, 0));
    }

    void VerifyResultsEmptied() {
        // The oscillator list itself stays filled, only without a choice, while the bus list has
        // no items at all.
        QCOMPARE(Form().CBoxCrystals->currentIndex(), -1);
        QCOMPARE(Form().CBoxBus->count(), 0);
        QCOMPARE(ResultTexts(Form()), QStringList(7, QString()));
        QCOMPARE(ShownBackground(Form().FdivEdit), QColor(255, 255, 255));
    }

private slots:
    void initTestCase() { PrepareApplication(m_workingDirectory); }
    void init() { m_fixture = std::make_unique<TMainFormFixture>(); }
    void cleanup() {
        m_fixture.reset();
        // A file left behind would be loaded by the next test's window and add items to its
        // catalogue list.
        QFile::remove(QString::fromLatin1(UserOscFileName));
        SetDecimalSeparator('.');
    }

    void FamilySwitchRebuildsTheOscillatorList() {
        CalculateWithWarning();

        Click(Form().RadioButtonDorna);
        QVERIFY(Form().RadioButtonDorna->isChecked());
        QVERIFY(!Form().RadioButtonKarvon->isChecked());
        QVERIFY(Form().ImageDorna->isVisible());
        QVERIFY(!Form().ImageKarvon->isVisible());
        QCOMPARE(m_fixture->State.ActiveProfile.Family, mfDorna);
        // The filter setting survives the family switch. That is why Dorna lists 103 items here
        // and not its 14 whole-MHz ones.
        QVERIFY(!Form().IntegerCheckBox->isChecked());
        QCOMPARE(m_fixture->State.IntegerOscOnly, 0);
        const QStringList dorna = Items(Form().CBoxCrystals);
        QCOMPARE(dorna.size(), 103);
        QCOMPARE(dorna.mid(0, 2), (QStringList{"1.0000", "4.0000"}));
        VerifyResultsEmptied();
        // The calculator state of the last choice stays; only the window is emptied.
        QCOMPARE(m_fixture->State.Fosc, 2.2f);

        Click(Form().RadioButtonKarvon);
        QVERIFY(Form().ImageKarvon->isVisible());
        QVERIFY(!Form().ImageDorna->isVisible());
        QCOMPARE(m_fixture->State.ActiveProfile.Family, mfKarvon);
        // The filter is still off after switching back, so this is the full Karvon catalogue and
        // not the 49 whole-MHz items.
        QCOMPARE(Form().CBoxCrystals->count(), 362);
        VerifyResultsEmptied();
        QCOMPARE(Sink().Errors, QStringList());
    }

    // The arrow keys move the check within the group, and that is a user's check too.
    void ArrowKeyChecksTheOtherFamily() {
        // A key press reaches the focused button only in an active window, so the test waits for
        // that before setting the focus.
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
        Form().RadioButtonKarvon->setFocus();
        QTest::keyClick(Form().RadioButtonKarvon, Qt::Key_Down);
        QVERIFY(Form().RadioButtonDorna->isChecked());
        QVERIFY(Form().ImageDorna->isVisible());
        QCOMPARE(Items(Form().CBoxCrystals).mid(0, 2), (QStringList{"1.0000", "4.0000"}));
        // The filter has not been touched in this window, so Dorna shows its whole-MHz items only.
        QCOMPARE(Form().CBoxCrystals->count(), 14);
    }

    void ClickingTheCheckedFamilyChangesNothing_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("space key") << true;
    }
    // Qt reports a click on a radio button that is already checked as well, so the results survive
    // only if the window acts on a change of family and not on each click.
    void ClickingTheCheckedFamilyChangesNothing() {
        QFETCH(bool, byKeyboard);
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        PickItem(Form().CBoxBus, QStringLiteral("40.00000"));
        const QStringList results = ResultTexts(Form());
        if (byKeyboard) {
            QVERIFY(QTest::qWaitForWindowActive(&Form()));
            Form().RadioButtonKarvon->setFocus();
            QTest::keyClick(Form().RadioButtonKarvon, Qt::Key_Space);
        } else {
            Click(Form().RadioButtonKarvon);
        }
        QVERIFY(Form().RadioButtonKarvon->isChecked());
        QCOMPARE(Form().CBoxCrystals->currentText(), QStringLiteral("16.0000"));
        QCOMPARE(Form().CBoxBus->currentText(), QStringLiteral("40.00000"));
        QCOMPARE(ResultTexts(Form()), results);
    }

    void WholeMhzFilterRebuildsTheList_data() {
        QTest::addColumn<bool>("dorna");
        QTest::addColumn<int>("catalogueItems");
        QTest::addColumn<int>("wholeMhzItems");
        // Items with the filter off, then with it on.
        QTest::newRow("Karvon") << false << 362 << 49;
        QTest::newRow("Dorna") << true << 103 << 14;
    }
    void WholeMhzFilterRebuildsTheList() {
        QFETCH(bool, dorna);
        QFETCH(int, catalogueItems);
        QFETCH(int, wholeMhzItems);
        if (dorna)
            Click(Form().RadioButtonDorna);
        // Kept to be compared with the list after the filter has been switched off and on again.
        const QStringList wholeMhz = Items(Form().CBoxCrystals);
        QCOMPARE(wholeMhz.size(), wholeMhzItems);
        // Both rows use the same picks, so 4.0000 and 8.00000 must be listed for both families.
        PickItem(Form().CBoxCrystals, QStringLiteral("4.0000"));
        PickItem(Form().CBoxBus, QStringLiteral("8.00000"));

        Click(Form().IntegerCheckBox);
        QVERIFY(!Form().IntegerCheckBox->isChecked());
        QCOMPARE(m_fixture->State.IntegerOscOnly, 0);
        QCOMPARE(Form().CBoxCrystals->count(), catalogueItems);
        VerifyResultsEmptied();

        // Chosen again so that the second rebuild also has a choice to drop; otherwise the index
        // would be -1 already.
        PickItem(Form().CBoxCrystals, QStringLiteral("4.0000"));
        Click(Form().IntegerCheckBox);
        QVERIFY(Form().IntegerCheckBox->isChecked());
        QCOMPARE(m_fixture->State.IntegerOscOnly, 1);
        // Compares the texts and their order, not just the count, with the list the window started
        // with.
        QCOMPARE(Items(Form().CBoxCrystals), wholeMhz);
        VerifyResultsEmptied();
        QCOMPARE(m_fixture->State.ActiveProfile.Family, dorna ? mfDorna : mfKarvon);
    }

    // The user's frequencies, loaded when the window is made, join the catalogue list only.
    void UserOscillatorsFollowTheCatalogue() {
        // The file is read while the window is made, so it has to be written between dropping the
        // old window and making the new one.
        m_fixture.reset();
        testing_support::WriteMyosc(UserOscFileName, {20.5f, 3.3f});
        m_fixture = std::make_unique<TMainFormFixture>();
        // Still the 49 items of the whole-MHz list, with neither of the user's values among them.
        QCOMPARE(Form().CBoxCrystals->count(), 49);
        Click(Form().IntegerCheckBox);
        const QStringList karvon = Items(Form().CBoxCrystals);
        QCOMPARE(karvon.size(), 364);
        // Index 361 is the last of the 362 catalogue items. The two values follow in the order of
        // the file, 20.5 before 3.3, and are not sorted in.
        QCOMPARE(karvon.mid(361), (QStringList{"50.0000", "20.5000", "3.3000"}));
        Click(Form().RadioButtonDorna);
        // Dorna's catalogue keeps its 103 items: the user's values are not added to it.
        QCOMPARE(Form().CBoxCrystals->count(), 103);
    }

    void AboutShowsNineLines() {
        Click(Form().BitBtn1);
        QCOMPARE(Sink().Messages.size(), 1);
        const QStringList lines = Sink().Messages.front().split('\n');
        // The split keeps empty parts, so the blank lines count towards the nine.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], QStringLiteral("        Karvon vOVU Calculator ver. 1.02"));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QStringLiteral("Suitable also for Lumara,Tolvi and Dorna, Quessa MCU family"));
        QCOMPARE(lines[3], QStringLiteral("Programmed by:"));
        QVERIFY(!lines[4].trimmed().isEmpty());
        QCOMPARE(lines[5], QString());
        QCOMPARE(lines[6], QString());
        QCOMPARE(lines[7], QStringLiteral("For any question or bug report contact us at:"));
        QVERIFY(lines[8].contains('@'));
        QVERIFY(Form().CBoxCrystals->count() > 0);
    }

    // Shown modally from its hidden, enabled state; the window's lists stay as they were.
    void AddNewOscOpensTheDialogModally() {
        TNewOscForm dialog(Sink(), m_fixture->UserOscillators, &Form());
        // The button reaches the dialog through this global pointer. It is set before the click
        // and cleared after it, since the dialog is local to this test.
        NewOscForm = &dialog;
        QVERIFY(!dialog.isEnabled());
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        bool sawModalDialog = false;
        // Queued before the click, because the click does not return while the modal dialog is
        // open. The timer fires in the dialog's own event loop, notes what is active and closes
        // the dialog; without the reject the test would hang.
        QTimer::singleShot(0, &dialog, [&] {
            sawModalDialog = QApplication::activeModalWidget() == &dialog && dialog.isEnabled();
            dialog.reject();
        });
        Click(Form().NewOscButton);
        NewOscForm = nullptr;
        QVERIFY(sawModalDialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(Form().CBoxCrystals->currentText(), QStringLiteral("16.0000"));
        // The bus list of the chosen 16 MHz is still complete, so opening the dialog rebuilt
        // nothing.
        QCOMPARE(Form().CBoxBus->count(), 3748);
    }

    // The system's separator is read again when Qt reports a locale change.
    void LocaleChangeRereadsTheSeparator() {
        // A value other than the expected one, so that the check can pass only if the event makes
        // the window read the separator again.
        SetDecimalSeparator(',');
        QEvent change(QEvent::LocaleChange);
        // sendEvent returns after the event has been handled, so the result can be checked at
        // once.
        QApplication::sendEvent(&Form(), &change);
        QCOMPARE(DecimalSeparator(), '.');
    }
};

KARVON_UI_TEST_CLASS(TMainFormFamilyTest);
#include "main_form_family_test.moc"
