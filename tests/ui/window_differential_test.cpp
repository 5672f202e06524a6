// The real window and the models driven by the same random run of user
// actions, with what each shows compared after every step.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <memory>

#include "../catalogue/temp_directory.h"
#include "../session/action_sequence.h"
#include "main_form_fixture.h"
#include "ui/Unit1.h"
#include "ui/window_colors.h"
#include "ui_test_class.h"

using namespace karvon;
using namespace karvon::testing_support;

namespace {

// Set in initTestCase(), when the filter below is installed; whatever the filter lets through goes
// on to this handler.
QtMessageHandler previousHandler = nullptr;

// Keys that the dialog's filter discards, or that a list at its end ignores, are
// not accepted by design; Qt Test warns about each one.
void DropIgnoredKeyNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only this exact text is dropped, so every other warning still reaches the log.
    if (message == QLatin1String("Keyboard event not accepted by receiving widget"))
        return;
    previousHandler(type, context, message);
}

std::vector<std::string> Texts(const QStringList& list) {
    std::vector<std::string> texts;
    for (const QString& text : list)
        texts.push_back(text.toStdString());
    return texts;
}

// A file that cannot be opened reads as empty, so a missing file and an empty one compare as
// equal.
QByteArray FileBytes(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Opens the list and takes the entry at index with Return, as the user does;
// outside the list, opens it and closes it again with Escape.
void PickPosition(QComboBox* list, int position) {
    list->showPopup();
    QAbstractItemView* view = list->view();
    // Positions run from 0 to count() - 1. With 5 entries, -1 and 5 both take the Escape path and
    // leave the choice as it was.
    if (position < 0 || position >= list->count()) {
        QTest::keyClick(view, Qt::Key_Escape);
        return;
    }
    // This only moves the highlight; Return makes the choice, so the box sends the signals it
    // sends for a user.
    view->setCurrentIndex(view->model()->index(position, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

void PickIn(QComboBox* list, const TListPick& pick) {
    // These two moves go through the arrow keys on the closed list, which needs the focus for
    // them.
    if (pick.Move == TListMove::Next || pick.Move == TListMove::Previous) {
        list->setFocus();
        QTest::keyClick(list, pick.Move == TListMove::Next ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    // The pick is resolved against the list as it stands now, because earlier actions may have
    // changed its length.
    PickPosition(list, PickedPosition(pick, list->count(), list->currentIndex()));
}

void TypeAndEnd(TNewOscForm& dialog, const TDialogInput& input) {
    QLineEdit* edit = dialog.NewOscEdit;
    // Typing continues after the text already in the box. With "16" there and the key 5, the box
    // gets "165", or just "5" when TypeOver clears it first through Shift+Home and Delete.
    QTest::keyClick(edit, Qt::Key_End);
    if (input.TypeOver) {
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(edit, QString::fromStdString(input.Keys));
    switch (input.Ending) {
        // Tab takes the focus out of the box before the click, so leaving the box and pressing OK
        // happen as separate steps.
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
    // OK over a text that does not read leaves the dialog open; the user then cancels.
    if (dialog.isVisible())
        QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
}

}  // namespace

class TWindowDifferentialTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;
    // The model writes its file here, apart from the window's working directory, so that the two
    // files can be compared.
    TTempDirectory m_modelDirectory;
    std::unique_ptr<TMainFormFixture> m_main;
    // Uses the sink, the oscillators and the form of m_main, so it is made after m_main and
    // destroyed before it.
    std::unique_ptr<TNewOscForm> m_dialog;
    std::unique_ptr<TModelWindow> m_model;

    TMainForm& Form() { return m_main->Form; }
    TRecordingMessageSink& Sink() { return m_main->Messages; }
    QString ModelFile() const { return QString::fromStdString((m_modelDirectory.Path / UserOscFileName).string()); }

    // Opens the dialog with the button and acts in it inside its modal loop.
    bool AddThroughDialog(const TDialogInput& input) {
        // The click at the end does not return while the dialog is open. The typing is therefore
        // queued first and runs inside the modal loop.
        TNewOscForm& dialog = *m_dialog;
        bool opened = false;
        bool stuck = false;
        QTimer::singleShot(0, &dialog, [&] {
            opened = QTest::qWaitForWindowActive(&dialog) && QApplication::activeModalWidget() == &dialog;
            if (opened)
                TypeAndEnd(dialog, input);
            // Closed regardless, so that a fault here cannot hang the run.
            stuck = dialog.isVisible();
            if (stuck)
                dialog.done(QDialog::Rejected);
        });
        Click(Form().NewOscButton);
        // False when the dialog did not become the active modal window, or when it had to be
        // closed by force.
        return opened && !stuck;
    }

    // A failed check in here returns from this method only, so the caller has to ask
    // currentTestFailed() afterwards.
    void Do(const TUserAction& action) {
        switch (action.Kind) {
            case TActionKind::PickFamily:
                Click(action.Family == mfKarvon ? Form().RadioButtonKarvon : Form().RadioButtonDorna);
                break;
            case TActionKind::SwitchIntegerOnly: Click(Form().IntegerCheckBox); break;
            case TActionKind::PickOscillator: PickIn(Form().CBoxCrystals, action.Pick); break;
            case TActionKind::PickBus: PickIn(Form().CBoxBus, action.Pick); break;
            case TActionKind::AddOscillator:
                QVERIFY2(AddThroughDialog(action.Dialog), "the dialog did not open, or did not close");
                break;
            case TActionKind::About: Click(Form().BitBtn1); break;
            case TActionKind::Copy:
                // The shortcut belongs to the window, so the window must be the active one.
                Form().activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&Form()));
                QTest::keyClick(&Form(), Qt::Key_C, Qt::ControlModifier);
                break;
        }
    }

    // The two counts are the sink's sizes before the action, so the view holds only the messages
    // and errors that this action caused.
    TWindowView Shown(qsizetype messagesBefore, qsizetype errorsBefore) {
        TWindowView view;
        view.Family = Form().RadioButtonDorna->isChecked() ? mfDorna : mfKarvon;
        view.IntegerOnly = Form().IntegerCheckBox->isChecked();
        view.OscItems = Texts(Items(Form().CBoxCrystals));
        view.ChosenOsc = Form().CBoxCrystals->currentIndex();
        view.BusItems = Texts(Items(Form().CBoxBus));
        view.ChosenBus = Form().CBoxBus->currentIndex();
        const std::vector<std::string> results = Texts(ResultTexts(Form()));
        // The view's results have a fixed place, so the form must not give more texts than fit
        // there.
        std::copy(results.begin(), results.end(), view.Results.begin());
        // The warning has no text of its own in the view; it is read from the box's ground colour.
        view.FdivWarning = Form().FdivEdit->palette().color(QPalette::Base) == FdivWarningColor;
        view.Messages = Texts(Sink().Messages.mid(messagesBefore));
        view.Errors = Texts(Sink().Errors.mid(errorsBefore));
        view.Clipboard = QGuiApplication::clipboard()->text().toStdString();
        // The same dialog object serves the whole run, so its text is compared even while it is
        // closed.
        view.DialogText = m_dialog->NewOscEdit->text().toStdString();
        view.DialogOpen = m_dialog->isVisible();
        return view;
    }

    // What only the window can get wrong beside what it shows of the models.
    QString BrokenWindow() {
        const bool dorna = Form().RadioButtonDorna->isChecked();
        // Catches both faults at once: with both buttons checked the two values are true, with
        // neither they are false, and either way they are equal.
        if (Form().RadioButtonKarvon->isChecked() == dorna)
            return QStringLiteral("not exactly one family button is checked");
        if (Form().ImageKarvon->isVisible() == dorna || Form().ImageDorna->isVisible() != dorna)
            return QStringLiteral("the visible picture is not the checked family's");
        if (!Form().isEnabled() || !Form().isVisible())
            return QStringLiteral("the main window is not usable");
        // The relative name is the window's file in the current directory. Comparing bytes also
        // shows differences in layout that loading the values would hide.
        if (FileBytes(QString::fromLatin1(UserOscFileName)) != FileBytes(ModelFile()))
            return QStringLiteral("myosc.cfg differs from the one the model wrote");
        return {};
    }

private slots:
    void initTestCase() {
        PrepareApplication(m_workingDirectory);
        previousHandler = qInstallMessageHandler(DropIgnoredKeyNotices);
        // The clipboard is part of the compared view, so text left by another program would count
        // as a difference at the start.
        QGuiApplication::clipboard()->clear();
        // Both files are written before the fixture and the model are built, since each side loads
        // its own copy at the start.
        WriteSavedUserValues(UserOscFileName);
        WriteSavedUserValues(m_modelDirectory.Path / UserOscFileName);
        m_main = std::make_unique<TMainFormFixture>();
        m_dialog = std::make_unique<TNewOscForm>(Sink(), m_main->UserOscillators, &Form());
        NewOscForm = m_dialog.get();
        // Makes sure that the window really begins with the saved values, so the run does not
        // start from an empty list unnoticed.
        QCOMPARE(m_main->UserOscillators.LoadedCount, static_cast<int>(SavedUserValues.size()));
        TUserOscStore loaded;
        LoadUserOscillators(loaded, m_modelDirectory.Path / UserOscFileName);
        m_model = std::make_unique<TModelWindow>(loaded, m_modelDirectory.Path / UserOscFileName);
    }

    void cleanupTestCase() {
        // The global pointer is cleared first, then the dialog goes, and the form that it depends
        // on goes last.
        NewOscForm = nullptr;
        m_dialog.reset();
        m_main.reset();
    }

    void TheWindowShowsWhatTheModelsShow() {
        // Compared before any action, so a difference in the starting state is not blamed on the
        // first step.
        const QString start = QString::fromStdString(FirstDifference(m_model->View(), Shown(0, 0)));
        QVERIFY2(start.isEmpty(), qPrintable(QStringLiteral("at start: ") + start));
        int step = 0;
        for (const TUserAction& action : RandomActions(DifferentialSeed, DifferentialActionCount)) {
            ++step;
            // Put in front of every failure, so that the same run can be repeated up to the action
            // that broke.
            const QString where = QStringLiteral("seed %1, action %2 (%3)")
                                      .arg(DifferentialSeed)
                                      .arg(step)
                                      .arg(QString::fromStdString(Describe(action)));
            const qsizetype messagesBefore = Sink().Messages.size();
            const qsizetype errorsBefore = Sink().Errors.size();
            Do(action);
            // Stops here when the action itself could not be carried out; a comparison after that
            // would only report the consequences.
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(where));
            // The model takes the same action after the window, and only then are the two views,
            // and their files, expected to agree.
            const TWindowView expected = m_model->Do(action);
            const QString difference = QString::fromStdString(FirstDifference(expected, Shown(messagesBefore, errorsBefore)));
            QVERIFY2(difference.isEmpty(), qPrintable(where + QStringLiteral(": ") + difference));
            const QString broken = BrokenWindow();
            QVERIFY2(broken.isEmpty(), qPrintable(where + QStringLiteral(": ") + broken));
        }
        // The totals show in the log how much the run covered, such as whether any error box came
        // up at all.
        qInfo().noquote() << QStringLiteral("%1 actions, %2 messages, %3 error boxes, myosc.cfg %4 bytes")
                                 .arg(step)
                                 .arg(Sink().Messages.size())
                                 .arg(Sink().Errors.size())
                                 .arg(FileBytes(ModelFile()).size());
    }
};

KARVON_UI_TEST_CLASS(TWindowDifferentialTest);
#include "window_differential_test.moc"
