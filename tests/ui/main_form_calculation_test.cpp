// Choosing an oscillator and a bus frequency in the window, as the user does.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "core/decimal_separator.h"
#include "main_form_fixture.h"
#include "ui_test_class.h"

using namespace karvon;

namespace {

// Drives the window by picks and clicks and checks the seven result boxes, the FDIV box's
// background and the messages. Each test, and each data row of a test, starts from a new fixture
// made in init, so no choice carries over. Message texts alone cannot show what was on screen when
// they opened; for that RecordSnapshots hangs a callback on the message sink, which copies the
// window's state at that moment. The tests then compare the snapshots with the window as it stands
// after the pick.
const QString M2 = QStringLiteral(
    "NOTE:\nPlease keep the following frequency ranges:\n\nLCP-Pierce: 4 - 16MHz\nFS-Pierce:  2 - 40MHz\n"
    "Ext. clock:  2 - 50MHz(Karvon), 40MHz(Tolvi)");
const QString NvmNote = QStringLiteral("NOTE: NVM Erase/Write operations not possible for fbus < 1Mhz");
// The numbers belong to 2.2 MHz with FDIV 0x02: 2.2 / (2 + 1) = 0.73, below 0.8, while one step
// less gives 2.2 / 2 = 1.1, above 1.05.
const QString FdivWarning022 = QStringLiteral(
    "Warning:\nCannot calculate proper FDIV value to fit into the allowed flash clock range for the selected Fosc\n"
    "Specified: (0.8 - 1.05)MHz\nCalculated: 0.73MHz");
const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);

// The window at the moment a message opened.
struct TSnapshot {
    QString Message;
    QStringList Results;
    QColor FdivBackground;
    int BusItems;
};

class TMainFormCalculationTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    // Held by pointer so that a test can drop the window and build another, as TypicalRun does
    // after changing the separator.
    std::unique_ptr<TMainFormFixture> m_fixture;
    std::vector<TSnapshot> m_snapshots;

    TMainForm& Form() { return m_fixture->Form; }
    TRecordingMessageSink& Sink() { return m_fixture->Messages; }

    // Only messages shown after this call are recorded, so tests make their preparing picks first.
    // The callback lives in the fixture's sink and has to be set again for a new fixture.
    void RecordSnapshots() {
        Sink().WhileShown = [this](const QString& message) {
            m_snapshots.push_back({message, ResultTexts(Form()), ShownBackground(Form().FdivEdit), Form().CBoxBus->count()});
        };
    }

    // Karvon's catalogue list, which holds 2.2000.
    void ShowCatalogueList() { Click(Form().IntegerCheckBox); }

private slots:
    void initTestCase() { PrepareApplication(m_workingDirectory); }
    void init() {
        // Set before the window is made, because the list texts are written with the separator in
        // force at that time.
        SetDecimalSeparator('.');
        // One test object serves all the tests, so snapshots of the previous one would still be
        // here.
        m_snapshots.clear();
        m_fixture = std::make_unique<TMainFormFixture>();
    }
    void cleanup() {
        m_fixture.reset();
        SetDecimalSeparator('.');
    }

    void TypicalRun_data() {
        QTest::addColumn<char>("separator");
        QTest::newRow("full stop") << '.';
        QTest::newRow("comma") << ',';
    }
    void TypicalRun() {
        QFETCH(char, separator);
        // The window from init has its lists written with a full stop. It is dropped, the
        // separator set and a new window made, in this order, or the comma row would look for
        // texts that are not listed.
        m_fixture.reset();
        SetDecimalSeparator(separator);
        m_fixture = std::make_unique<TMainFormFixture>();
        // Expected numbers are written once with a full stop and turned to the row's separator;
        // the register texts hold none and need no conversion.
        const auto text = [separator](const char* dotted) { return QString::fromLatin1(dotted).replace('.', separator); };

        PickItem(Form().CBoxCrystals, text("16.0000"));
        const QStringList buses = Items(Form().CBoxBus);
        QCOMPARE(buses.size(), 3748);
        QCOMPARE(buses.front(), text("0.50000"));
        QCOMPARE(buses.back(), text("50.00000"));
        // Filling the bus list chooses nothing in it, so the results stay empty until the user
        // picks a bus frequency.
        QCOMPARE(Form().CBoxBus->currentIndex(), -1);
        QCOMPARE(ResultTexts(Form()), QStringList(7, QString()));

        PickItem(Form().CBoxBus, text("40.00000"));
        // In box order: SYNR, REFDV, POSTDIV, two frequencies in MHz, a time in us, and FDIV. FDIV
        // 0x0F fits the allowed range, since 16 / (15 + 1) = 1.0 MHz.
        QCOMPARE(ResultTexts(Form()), (QStringList{"0x44", "0x81", "0x00", text("80.00"), text("8.00"),
                                                   text("182.00"), "0x0F"}));
        QCOMPARE(ShownBackground(Form().FdivEdit), White);
        QCOMPARE(Sink().Messages, QStringList());
        QCOMPARE(Sink().Errors, QStringList());
    }

    void RegisterResults_data() {
        QTest::addColumn<bool>("wholeMhz");
        QTest::addColumn<QString>("oscillator");
        QTest::addColumn<QString>("bus");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QColor>("fdivBackground");
        // A bus below 1 MHz shows "N/A" for FDIV and gives the note, but the background stays
        // white.
        QTest::newRow("Karvon 16, below 1 MHz")
            << true << "16.0000" << "0.50000"
            << QStringList{"0x00", "0xC0", "0x10", "32.00", "16.00", "166.00", "N/A"} << QStringList{NvmNote} << White;
        // The limit itself is not below 1 MHz: FDIV is shown, 13 / (12 + 1) = 1.0 MHz, and no note
        // opens.
        QTest::newRow("Karvon 13, bus exactly 1 MHz")
            << true << "13.0000" << "1.00000"
            << QStringList{"0x41", "0xC0", "0x0D", "52.00", "13.00", "169.69", "0x0C"} << QStringList{} << White;
        // Two messages from two picks: M2 comes with the oscillator, the FDIV warning with the
        // bus. The value that does not fit is still shown, on red.
        QTest::newRow("Karvon 2.2, no FDIV fits")
            << false << "2.2000" << "1.00000"
            << QStringList{"0x09", "0x40", "0x0B", "44.00", "2.20", "266.36", "0x02"}
            << QStringList{M2, FdivWarning022} << Red;
    }
    void RegisterResults() {
        QFETCH(bool, wholeMhz);
        QFETCH(QString, oscillator);
        QFETCH(QString, bus);
        QFETCH(QStringList, results);
        QFETCH(QStringList, messages);
        QFETCH(QColor, fdivBackground);
        // A new window lists whole-MHz oscillators only, so 2.2000 can be picked only after this
        // click has switched the filter off.
        if (!wholeMhz)
            Click(Form().IntegerCheckBox);
        PickItem(Form().CBoxCrystals, oscillator);
        PickItem(Form().CBoxBus, bus);
        QCOMPARE(ResultTexts(Form()), results);
        QCOMPARE(Sink().Messages, messages);
        QCOMPARE(ShownBackground(Form().FdivEdit), fdivBackground);
        QCOMPARE(Sink().Errors, QStringList());
    }

    // The advisories come with the oscillator choice, before the bus list is filled.
    void AdvisoryMessages_data() {
        QTest::addColumn<QString>("oscillator");
        QTest::addColumn<QStringList>("messages");
        // 2 MHz lies below the 4 MHz lower end of the first range in M2, and 4 MHz is just on it.
        QTest::newRow("Karvon 2") << "2.0000" << QStringList{M2};
        QTest::newRow("Karvon 4") << "4.0000" << QStringList{};
    }
    void AdvisoryMessages() {
        QFETCH(QString, oscillator);
        QFETCH(QStringList, messages);
        RecordSnapshots();
        PickItem(Form().CBoxCrystals, oscillator);
        QCOMPARE(Sink().Messages, messages);
        // The bus list was still empty when the message opened. The count checked after the loop
        // shows that it was filled later, and not left empty by the choice.
        for (const TSnapshot& snapshot : m_snapshots)
            QCOMPARE(snapshot.BusItems, 0);
        QVERIFY(Form().CBoxBus->count() > 0);
    }

    // The boxes are written before a message opens; the box turns red only
    // after the warning; "N/A" stands before the 1 MHz note, and on red.
    void MessagesOpenOverTheNewResults() {
        ShowCatalogueList();
        PickItem(Form().CBoxCrystals, QStringLiteral("2.2000"));
        // Started after the oscillator pick, so that M2 is not among the snapshots and the first
        // one is the FDIV warning.
        RecordSnapshots();

        PickItem(Form().CBoxBus, QStringLiteral("1.00000"));
        QCOMPARE(m_snapshots.size(), 1u);
        QCOMPARE(m_snapshots[0].Message, FdivWarning022);
        // Six boxes are already written and the FDIV box is still empty: its value comes only
        // after the warning has been closed.
        QCOMPARE(m_snapshots[0].Results,
                 (QStringList{"0x09", "0x40", "0x0B", "44.00", "2.20", "266.36", QString()}));
        QCOMPARE(m_snapshots[0].FdivBackground, White);
        QCOMPARE(Form().FdivEdit->text(), QStringLiteral("0x02"));
        QCOMPARE(ShownBackground(Form().FdivEdit), Red);

        PickItem(Form().CBoxBus, QStringLiteral("0.50000"));
        QCOMPARE(m_snapshots.size(), 2u);
        QCOMPARE(m_snapshots[1].Message, NvmNote);
        QCOMPARE(m_snapshots[1].Results.back(), QStringLiteral("N/A"));
        QCOMPARE(m_snapshots[1].Results.front(), QStringLiteral("0x09"));
        // The red is left from the pick before: a bus below 1 MHz writes "N/A" but does not reset
        // the background.
        QCOMPARE(m_snapshots[1].FdivBackground, Red);
        QCOMPARE(ShownBackground(Form().FdivEdit), Red);
        QVERIFY2(DarkestTextLightness(Form().FdivEdit) < 40, "N/A is hard to read on red");
        // "N/A" is only what the box shows; the calculator state still holds 2.
        QCOMPARE(m_fixture->State.FdivValue, 2);

        // A later pick of 1 MHz or more starts white and warns again.
        PickItem(Form().CBoxBus, QStringLiteral("2.00000"));
        QCOMPARE(m_snapshots.size(), 3u);
        QCOMPARE(m_snapshots[2].Message, FdivWarning022);
        QCOMPARE(m_snapshots[2].FdivBackground, White);
        // The "N/A" of the pick before is still there while the warning is open, since the FDIV
        // text is written after it. The background, however, has already been reset to white.
        QCOMPARE(m_snapshots[2].Results.back(), QStringLiteral("N/A"));
        QCOMPARE(ShownBackground(Form().FdivEdit), Red);
    }

    void NewOscillatorChoiceEmptiesTheResults() {
        ShowCatalogueList();
        PickItem(Form().CBoxCrystals, QStringLiteral("2.2000"));
        PickItem(Form().CBoxBus, QStringLiteral("1.00000"));
        RecordSnapshots();
        // 2.4576 also lies below 4 MHz and brings M2, which gives a snapshot of the moment between
        // emptying the boxes and filling the bus list.
        PickItem(Form().CBoxCrystals, QStringLiteral("2.4576"));
        QCOMPARE(m_snapshots.size(), 1u);  // M2, with everything already emptied
        QCOMPARE(m_snapshots[0].Results, QStringList(7, QString()));
        QCOMPARE(m_snapshots[0].FdivBackground, White);
        QCOMPARE(ResultTexts(Form()), QStringList(7, QString()));
        QCOMPARE(Form().CBoxBus->currentIndex(), -1);
        QVERIFY(Form().CBoxBus->count() > 0);
    }

    // The handlers are for a change of the chosen entry: picking it again, by
    // keyboard or mouse, empties nothing and repeats no message.
    void PickingTheChosenEntryAgainChangesNothing_data() {
        QTest::addColumn<QString>("oscillator");
        QTest::addColumn<QString>("bus");
        QTest::addColumn<bool>("again");  // the oscillator list; else the bus list
        QTest::addColumn<bool>("mouse");
        QTest::newRow("oscillator 16 by keyboard") << "16.0000" << "40.00000" << true << false;
        QTest::newRow("oscillator 16 by mouse") << "16.0000" << "40.00000" << true << true;
        // This row has shown the 1 MHz note once already, so a handler run again would show up as
        // a second message.
        QTest::newRow("bus 0.5 by mouse") << "16.0000" << "0.50000" << false << true;
    }
    void PickingTheChosenEntryAgainChangesNothing() {
        QFETCH(QString, oscillator);
        QFETCH(QString, bus);
        QFETCH(bool, again);
        QFETCH(bool, mouse);
        PickItem(Form().CBoxCrystals, oscillator);
        PickItem(Form().CBoxBus, bus);
        // Taken after both picks and before the repeated one; the comparisons at the end are
        // against these copies.
        const QStringList results = ResultTexts(Form());
        const QStringList buses = Items(Form().CBoxBus);
        const QStringList messages = Sink().Messages;

        QComboBox* list = again ? Form().CBoxCrystals : Form().CBoxBus;
        if (mouse) {
            // The mouse path needs the popup open, as the entry's rectangle is taken from the view
            // inside it.
            list->showPopup();
            QAbstractItemView* view = list->view();
            const QRect item = view->visualRect(view->model()->index(list->currentIndex(), 0));
            QVERIFY(!item.isEmpty());
            QTest::qWait(QApplication::doubleClickInterval() + 50);  // a release this soon would be ignored
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
            // The popup may close some time after the click, so this waits for it.
            QTRY_VERIFY(!view->isVisible());
        } else {
            PickItem(list, list->currentText());
        }

        QCOMPARE(Form().CBoxCrystals->currentText(), oscillator);
        QCOMPARE(Form().CBoxBus->currentText(), bus);
        QCOMPARE(Items(Form().CBoxBus), buses);
        QCOMPARE(ResultTexts(Form()), results);
        QCOMPARE(Sink().Messages, messages);
        QCOMPARE(Sink().Errors, QStringList());
    }

    // The keyboard picks in the closed list as well: Down takes the first bus item.
    void ArrowKeyInTheClosedListPicks() {
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        Form().CBoxBus->setFocus();
        // With no bus chosen the index is -1, and one step down reaches item 0.
        QTest::keyClick(Form().CBoxBus, Qt::Key_Down);
        QCOMPARE(Form().CBoxBus->currentText(), QStringLiteral("0.50000"));
        QCOMPARE(ResultTexts(Form()).front(), QStringLiteral("0x00"));
        // The note shows that the key press ran the same handling as a pick from the open list,
        // not just a change of the shown text.
        QCOMPARE(Sink().Messages, QStringList{NvmNote});
    }

    // A separator changed after the list was built: the choice ends in the
    // error box, with the results already emptied and the state kept.
    void UnreadableOscillatorTextIsReported() {
        PickItem(Form().CBoxCrystals, QStringLiteral("16.0000"));
        PickItem(Form().CBoxBus, QStringLiteral("40.00000"));
        // The items keep their full stops, while reading a number now expects a comma, so "8.0000"
        // no longer reads.
        SetDecimalSeparator(',');
        PickItem(Form().CBoxCrystals, QStringLiteral("8.0000"));
        QCOMPARE(Sink().Errors, QStringList{"'8.0000' is not a valid floating point value."});
        QCOMPARE(Sink().Messages, QStringList());
        QCOMPARE(ResultTexts(Form()), QStringList(7, QString()));
        QCOMPARE(Form().CBoxBus->count(), 0);
        // The state still describes the last good choice, 16 MHz with 3748 bus values, although
        // the window shows an empty bus list.
        QCOMPARE(m_fixture->State.Fosc, 16.0f);
        QCOMPARE(m_fixture->State.BusCount, 3748);
    }
};

}  // namespace

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file; Qt Test
// finds the private slots through it.
KARVON_UI_TEST_CLASS(TMainFormCalculationTest);
#include "main_form_calculation_test.moc"
