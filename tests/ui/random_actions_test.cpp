// A thousand seeded random user actions on the main window and the
// add-oscillator dialog, with the window's invariants checked after each.
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>

#include "catalogue/standard_crystals.h"
#include "main_form_fixture.h"
#include "ui/Unit1.h"

using namespace karvon;

namespace {

// Drives the real main window and its add dialog through a reproducible sequence of random user
// actions and compares widgets, program state and the saved file after each one. The setup writes
// a file with two values before the window is built, since they must be loaded at the start. Each
// action notes what it is about to do, acts through mouse and keyboard events, and the loop then
// looks for a broken rule. Dialog actions also compare the file and the recorded messages with
// their state before the opening. The window, the dialog and the file live through the whole run,
// so later actions build on what earlier ones left.
constexpr std::uint32_t Seed = 8;
constexpr int ActionCount = 1000;
// One record is the 32 bits of a float, lowest byte first; initTestCase writes this layout and
// LastRecord reads it.
constexpr qsizetype RecordSize = 4;

const QString ConfigFile = QString::fromLatin1(UserOscFileName);
const QString Added =
    QStringLiteral("New crystal freq. has been added to the end of list.\nRestart the application, please!");
const QString OutOfRange = QStringLiteral("Frequency out of range (2..50MHz)");
const QString InStandardTable = QStringLiteral("Frequency allready exists in the list");
const QString InUserTable = QStringLiteral("Frequency allready defined");
// Anchored at both ends, with anything between the quotes, even nothing or a line break, because
// the refused text is whatever the edit held.
const QRegularExpression ConversionError(QStringLiteral("^'.*' is not a valid floating point value\\.$"),
                                         QRegularExpression::DotMatchesEverythingOption);

// In the file before the start, so that the dialog meets values of the user's own.
constexpr float SavedValues[] = {17.1717f, 41.2345f};

// Typed into the dialog: new, standard, user, out-of-range and unreadable texts.
// The key filter drops letters and signs; the edit keeps 9 characters.
const QStringList TypedTexts{
    QStringLiteral("13"),       QStringLiteral("31"),   QStringLiteral("22.1184"), QStringLiteral("2"),
    QStringLiteral("50"),       QStringLiteral("60"),   QStringLiteral("1.99"),    QStringLiteral("50.01"),
    QStringLiteral("14.31818"), QStringLiteral("12"),   QStringLiteral("17.1717"), QStringLiteral("41.2345"),
    QStringLiteral("1.2.3"),    QString(),              QStringLiteral("."),       QStringLiteral("7,5"),
    QStringLiteral("abc"),      QStringLiteral("-5"),   QStringLiteral("1e1"),     QStringLiteral("0"),
    QStringLiteral("1234567890123"), QStringLiteral("4..")};

// AddThroughDialog casts a draw of 0 to 5 to this type, so a new ending also needs a larger bound
// there. Failure messages show the ending as its number in this order.
enum class TDialogEnding { TabThenOk, ClickOk, Enter, Escape, ClickCancel, CloseBox };

// A file that cannot be opened reads as empty, which lets the comparisons before and after an
// action work without a special case.
QByteArray FileBytes() {
    QFile file(ConfigFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Needs at least four bytes; the caller first checks that the file has grown by one record. The
// cast to unsigned char keeps bytes above 127 from turning negative. For example, the bytes 00 00
// 50 41 give 0x41500000, which is 13.0.
float LastRecord(const QByteArray& bytes) {
    std::uint32_t bits = 0;
    for (qsizetype k = 0; k < RecordSize; ++k)
        bits |= std::uint32_t{static_cast<unsigned char>(bytes[bytes.size() - RecordSize + k])} << (8 * k);
    return std::bit_cast<float>(bits);
}

// Holds the handler that was in place before initTestCase installed the filter below, so that all
// other messages still reach it.
QtMessageHandler previousHandler = nullptr;

// Keys that the dialog's filter discards, or that a list at its end ignores, are
// not accepted by design; Qt Test warns about each one.
void DropIgnoredKeyNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("Keyboard event not accepted by receiving widget"))
        return;
    previousHandler(type, context, message);
}

// Opens the list and takes the entry at index with Return, as the user does.
void PickIndex(QComboBox* list, int index) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    // Only the view's current row is moved here; the Return key makes the choice, so the list's
    // own handling of a user's pick runs.
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

}  // namespace

class TRandomActionsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    std::unique_ptr<TMainFormFixture> m_main;
    // Built with the sink, the oscillators and the form that belong to m_main, so it must be
    // destroyed first. Its place after m_main ensures that even without cleanupTestCase.
    std::unique_ptr<TNewOscForm> m_dialog;
    std::mt19937 m_random{Seed};
    QString m_action;  // the action being done, for the failure message

    TMainForm& Form() { return m_main->Form; }
    TRecordingMessageSink& Sink() { return m_main->Messages; }

    // Gives 0 to bound - 1; bound must be positive, as zero would divide by zero. The standard
    // fixes the generator's output but not that of its distributions, so the plain remainder keeps
    // a seed's sequence the same with every library. An added, dropped or reordered draw changes
    // all the actions after it.
    int Below(int bound) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(bound)); }

    QString RandomNumberText() {
        // Whole parts run from 0 to 60, so the texts fall below, inside and above the accepted
        // range of 2 to 50.
        QString text = QString::number(Below(61));
        const int decimals = Below(5);
        // Padding to four digits before the cut makes leading zeros possible: a draw of 75 becomes
        // 0075, and three decimals leave 007. With no decimals the third draw is not made.
        if (decimals > 0)
            text += QLatin1Char('.') + QString::number(Below(10000)).rightJustified(4, u'0').left(decimals);
        return text;
    }

    // Takes a random entry of the list; an empty list is opened and closed again.
    void PickFrom(QComboBox* list) {
        // Handled apart because Below must not be given zero. Escape closes the popup, which would
        // otherwise stay open into the next action.
        if (list->count() == 0) {
            m_action = list->objectName() + QStringLiteral(" opened empty");
            list->showPopup();
            QTest::keyClick(list->view(), Qt::Key_Escape);
            return;
        }
        const int index = Below(list->count());
        m_action = QStringLiteral("%1 item %2").arg(list->objectName(), list->itemText(index));
        PickIndex(list, index);
    }

    // Up or Down on a list with the focus changes its entry without opening it.
    void StepThroughList() {
        QComboBox* list = Below(2) == 0 ? Form().CBoxCrystals : Form().CBoxBus;
        const Qt::Key key = Below(2) == 0 ? Qt::Key_Down : Qt::Key_Up;
        const QLatin1String keyName(key == Qt::Key_Down ? "Down" : "Up");
        m_action = QStringLiteral("%1 on %2").arg(keyName, list->objectName());
        list->setFocus();
        QTest::keyClick(list, key);
    }

    void SwitchFamily() {
        // The draw may hit the button that is already checked; such a click has to leave the
        // window consistent as well.
        QRadioButton* radio = Below(2) == 0 ? Form().RadioButtonKarvon : Form().RadioButtonDorna;
        m_action = QStringLiteral("click %1").arg(radio->objectName());
        Click(radio);
    }

    void ToggleFilter() {
        m_action = QStringLiteral("click IntegerCheckBox");
        Click(Form().IntegerCheckBox);
    }

    void About() {
        m_action = QStringLiteral("About");
        Click(Form().BitBtn1);
    }

    // Opens the dialog, types a text over or after the edit's one and ends the opening one of six ways.
    void AddThroughDialog() {
        // One text in three is generated, the others come from the fixed list, which aims at the
        // limits, known values and unreadable input.
        const QString text = Below(3) == 0 ? RandomNumberText() : TypedTexts[Below(TypedTexts.size())];
        const bool typeOver = Below(4) != 0;
        const auto ending = static_cast<TDialogEnding>(Below(6));
        m_action = QStringLiteral("dialog: %1 \"%2\", ending %3")
                       .arg(QLatin1String(typeOver ? "type over" : "type after"), text)
                       .arg(static_cast<int>(ending));

        // The sink collects over the whole run, so the counts taken here separate this opening's
        // messages and errors from earlier ones.
        const QByteArray before = FileBytes();
        const qsizetype messagesBefore = Sink().Messages.size();
        const qsizetype errorsBefore = Sink().Errors.size();
        TNewOscForm& dialog = *m_dialog;
        bool opened = false;
        bool leftOpen = false;
        bool cancelIgnored = false;
        // Queued before the button is clicked, because that click does not return until the dialog
        // has closed. The timer fires inside the dialog's event loop, and the locals captured by
        // reference are still alive then.
        QTimer::singleShot(0, &dialog, [&] {
            // If the dialog does not become the active modal window, nothing is typed, but the
            // closing steps below still run and the failure is reported after the click returns.
            opened = QTest::qWaitForWindowActive(&dialog) && QApplication::activeModalWidget() == &dialog;
            if (opened)
                ActInDialog(dialog, text, typeOver, ending);
            // OK keeps the dialog open over an unreadable text; the user then cancels.
            leftOpen = dialog.isVisible();
            if (leftOpen)
                QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
            // Closed regardless, so that a fault here cannot hang the run.
            cancelIgnored = dialog.isVisible();
            if (cancelIgnored)
                dialog.done(QDialog::Rejected);
        });
        Click(Form().NewOscButton);

        QVERIFY2(opened, qPrintable(m_action));
        QVERIFY2(!cancelIgnored, qPrintable(m_action + QStringLiteral(": Cancel did not close the dialog")));
        QVERIFY2(!dialog.isVisible(), qPrintable(m_action));
        const bool unreadable = Sink().Errors.size() > errorsBefore;
        const bool closingEnding = ending == TDialogEnding::Escape || ending == TDialogEnding::ClickCancel ||
                                   ending == TDialogEnding::CloseBox;
        // Staying open is allowed only after a new error and only for the three endings that
        // confirm. Typing 1.2.3 and clicking OK may leave the dialog open; Escape over the same
        // text must close it.
        QVERIFY2(!leftOpen || (unreadable && !closingEnding), qPrintable(m_action));

        // The file grows by exactly the accepted value, and only when the user is told so.
        const QByteArray after = FileBytes();
        const bool toldAdded = Sink().Messages.mid(messagesBefore).contains(Added);
        if (toldAdded) {
            // Checked before LastRecord runs, since a failed comparison leaves this method and so
            // guards the read of the last four bytes.
            QCOMPARE(after.size(), before.size() + RecordSize);
            const float added = LastRecord(after);
            // Exact equality is right here: the file holds the float's own bits, with no rounding
            // through text.
            QCOMPARE(added, dialog.NewOscValue);
            // Both limits belong to the range, so 2 and 50 may be added while 1.99 and 50.01 may
            // not.
            QVERIFY2(added >= 2.0f && added <= 50.0f, qPrintable(m_action));
            QVERIFY2(std::ranges::find(StandardCrystals, added) == StandardCrystals.end(), qPrintable(m_action));
            // The table is read after the addition, so this also demands that the new value does
            // not join it during the run. The file may therefore receive the same value twice.
            QVERIFY2(std::ranges::find(m_main->UserOscillators.UserOscTable, added) ==
                         m_main->UserOscillators.UserOscTable.end(),
                     qPrintable(m_action));
        } else {
            // Without the message the file must be unchanged byte for byte, whether the text was
            // refused, unreadable or cancelled.
            QCOMPARE(after, before);
        }
    }

    static void ActInDialog(TNewOscForm& dialog, const QString& text, bool typeOver, TDialogEnding ending) {
        QLineEdit* edit = dialog.NewOscEdit;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_End);
        // With the cursor at the end, Shift+Home selects the whole text and the first accepted key
        // replaces it. An empty text sends no key, so the old content stays and is what gets
        // confirmed.
        if (typeOver)
            QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(edit, text);
        switch (ending) {
            // Leaves the edit by keyboard before OK is pressed, whereas ClickOk goes to the button
            // straight from the edit.
            case TDialogEnding::TabThenOk:
                QTest::keyClick(edit, Qt::Key_Tab);
                QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
                break;
            case TDialogEnding::ClickOk: QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton); break;
            case TDialogEnding::Enter: QTest::keyClick(edit, Qt::Key_Return); break;
            case TDialogEnding::Escape: QTest::keyClick(edit, Qt::Key_Escape); break;
            case TDialogEnding::ClickCancel: QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton); break;
            case TDialogEnding::CloseBox: dialog.close(); break;
        }
    }

    void DoRandomAction() {
        // The case labels are weights out of 20: five for the oscillator list, four for the bus
        // list, two each for stepping, family and filter, one for About. The default takes 16 to
        // 19, so about 200 of 1000 actions open the dialog.
        switch (Below(20)) {
            case 0: case 1: case 2: case 3: case 4: PickFrom(Form().CBoxCrystals); break;
            case 5: case 6: case 7: case 8: PickFrom(Form().CBoxBus); break;
            case 9: case 10: StepThroughList(); break;
            case 11: case 12: SwitchFamily(); break;
            case 13: case 14: ToggleFilter(); break;
            case 15: About(); break;
            default: AddThroughDialog(); break;
        }
    }

    // What must hold after every action, whatever it was.
    QString BrokenInvariant(const QByteArray& fileBefore) {
        // The checks return the text of the first broken rule, or an empty string when all hold.
        // Later checks lean on earlier ones: once exactly one button is known to be checked, this
        // flag alone stands for the family.
        const bool dorna = Form().RadioButtonDorna->isChecked();
        if (Form().RadioButtonKarvon->isChecked() == dorna)
            return QStringLiteral("not exactly one family button is checked");
        if (Form().ImageKarvon->isVisible() == Form().ImageDorna->isVisible())
            return QStringLiteral("not exactly one family picture is visible");
        if (Form().ImageDorna->isVisible() != dorna)
            return QStringLiteral("the visible picture is not the checked family's");
        if ((m_main->State.ActiveProfile.Family == mfDorna) != dorna)
            return QStringLiteral("the active family is not the checked one");
        if ((m_main->State.IntegerOscOnly != 0) != Form().IntegerCheckBox->isChecked())
            return QStringLiteral("the whole-MHz filter differs from its check box");

        // An index of -1 means that no oscillator is chosen; the bus list must then be empty,
        // whatever count the state still holds.
        const bool oscillatorChosen = Form().CBoxCrystals->currentIndex() >= 0;
        const int expectedBusItems = oscillatorChosen ? m_main->State.BusCount : 0;
        if (Form().CBoxBus->count() != expectedBusItems)
            return QStringLiteral("the bus list has %1 items, the bus table %2")
                .arg(Form().CBoxBus->count())
                .arg(expectedBusItems);

        const QStringList results = ResultTexts(Form());
        const auto filled = std::ranges::count_if(results, [](const QString& text) { return !text.isEmpty(); });
        // Results appear all together or not at all; a partly filled set would mix a new
        // calculation with an old one.
        if (filled != 0 && filled != results.size())
            return QStringLiteral("%1 of the 7 result boxes are filled").arg(filled);
        // Both directions are tested: a chosen bus needs results, and results need a chosen bus.
        if ((filled != 0) != (Form().CBoxBus->currentIndex() >= 0))
            return QStringLiteral("results shown without a chosen bus, or the other way round");

        const QByteArray file = FileBytes();
        // The old content must remain as a prefix, so saved records may be neither rewritten nor
        // removed, and a size that is no multiple of four would reveal a partial record.
        if (file.size() % RecordSize != 0 || !file.startsWith(fileBefore))
            return QStringLiteral("myosc.cfg did not grow by whole records");
        if (!Form().isEnabled() || !Form().isVisible())
            return QStringLiteral("the main window is not usable");
        // Goes over the errors of the whole run, but the loop stops at the first failure, so an
        // unexpected text is reported with the action that caused it.
        for (const QString& error : Sink().Errors)
            if (!ConversionError.match(error).hasMatch())
                return QStringLiteral("unexpected error box: ") + error;
        return {};
    }

private slots:
    void initTestCase() {
        PrepareApplication(m_workingDirectory);
        previousHandler = qInstallMessageHandler(DropIgnoredKeyNotices);
        QFile file(ConfigFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (float value : SavedValues) {
            const auto bits = std::bit_cast<std::uint32_t>(value);
            for (int shift = 0; shift < 32; shift += 8)
                file.putChar(static_cast<char>(bits >> shift));
        }
        // Closing flushes the bytes to disk; this has to come before the fixture is built, or the
        // load checked at the end of this method could miss them.
        file.close();
        // A value that is also a standard one could be refused for that reason, and the refusal as
        // already defined by the user, which the run must reach, would lose its source.
        for (float value : SavedValues)
            QVERIFY(std::ranges::find(StandardCrystals, value) == StandardCrystals.end());
        m_main = std::make_unique<TMainFormFixture>();
        m_dialog = std::make_unique<TNewOscForm>(Sink(), m_main->UserOscillators, &Form());
        // The global is a bare pointer and m_dialog keeps the ownership, so cleanupTestCase clears
        // it before the dialog is deleted.
        NewOscForm = m_dialog.get();
        QCOMPARE(m_main->UserOscillators.LoadedCount, 2);
    }

    void cleanupTestCase() {
        NewOscForm = nullptr;
        // The dialog goes before the fixture whose sink, oscillators and form it was given.
        m_dialog.reset();
        m_main.reset();
    }

    void ThousandActionsKeepTheWindowConsistent() {
        for (int action = 1; action <= ActionCount; ++action) {
            // Read anew for each action, so the prefix check covers additions made earlier in the
            // run too.
            const QByteArray fileBefore = FileBytes();
            DoRandomAction();
            const QString where = QStringLiteral("seed %1, action %2 (%3)").arg(Seed).arg(action).arg(m_action);
            // A failed check inside an action returns only from that helper, so the loop has to
            // ask for the failure itself. It stops here and adds the seed, the number and the
            // description needed to find the action again.
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(where));
            const QString broken = BrokenInvariant(fileBefore);
            QVERIFY2(broken.isEmpty(), qPrintable(where + QStringLiteral(": ") + broken));
        }
        // The run did reach the outcomes it is meant to mix.
        for (const QString& outcome : {OutOfRange, InStandardTable, InUserTable})
            QVERIFY2(Sink().Messages.contains(outcome), qPrintable(outcome));
        const qsizetype added = Sink().Messages.count(Added);
        const QString tally =
            QStringLiteral("%1 messages, %2 of them additions; %3 conversion errors; myosc.cfg %4 bytes");
        // Printed before the last two checks, so the counts are in the log even when one of them
        // fails.
        qInfo().noquote() << tally.arg(Sink().Messages.size())
                                 .arg(added)
                                 .arg(Sink().Errors.size())
                                 .arg(FileBytes().size());
        // Without an addition and a conversion error the run would pass while leaving those paths
        // untried. With a fixed seed, a failure here after a change to the draws or texts can
        // simply mean that the sequence no longer reaches them.
        QVERIFY(added > 0);
        QVERIFY(!Sink().Errors.isEmpty());
    }
};

QTEST_MAIN(TRandomActionsTest)
#include "random_actions_test.moc"
