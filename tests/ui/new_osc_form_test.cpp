// The add-oscillator dialog through its real widgets: layout, key filter,
// exit step, the OK checks and the ways to close it.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <system_error>
#include <sys/resource.h>

#include "catalogue/new_oscillator.h"
#include "core/decimal_separator.h"
#include "main_form_fixture.h"
#include "session/window_texts.h"
#include "ui/Unit1.h"
#include "ui_test_class.h"

using namespace karvon;

namespace {

// The expected texts come from the program's own functions and constants, so the tests check which
// message appears, not how it is worded.
const QString OutOfRange = QString::fromStdString(OutOfRangeMessage());
const QString InStandardTable = QString::fromLatin1(InStandardTableMessage);
const QString InUserTable = QString::fromLatin1(InUserTableMessage);
const QString Added = QString::fromLatin1(NewOscAddedMessage);

const QString ConfigFile = QString::fromLatin1(UserOscFileName);

// A started program: the main window with its messages recorded, and the dialog it opens.
struct TProgram {
    // The dialog shares the main window's message sink and oscillator store. NewOscForm is set
    // once the dialog exists and cleared in the destructor body, which runs before the members go,
    // so it does not point at a destroyed dialog.
    TProgram() : Dialog(Main.Messages, Main.UserOscillators, &Main.Form) { NewOscForm = &Dialog; }
    ~TProgram() { NewOscForm = nullptr; }

    // Main has to stay declared before Dialog: members are built in this order and destroyed in
    // reverse, so the sink, the store and the window outlive the dialog that uses them.
    TMainFormFixture Main;
    TNewOscForm Dialog;
};

// What Open() saw. The -1 in Result is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so
// a result that was never set matches no expectation.
struct TOpening {
    bool Modal = false;   // shown, enabled and blocking the main window
    bool Closed = false;  // closed by what the user did in it
    // When Open() itself had to close the dialog, Closed is false and Result is Rejected from that
    // forced close, so Closed has to be checked too.
    int Result = -1;      // the dialog's result, once closed
};

QByteArray Written() {
    QFile file(ConfigFile);
    // An absent file, an empty one and a folder of that name all give an empty array; tests that
    // need to know whether a file was created also ask QFile::exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string SystemReason(int error) { return std::system_category().message(error); }

// One key per character, as a keyboard types it; "\b" is Backspace.
void TypeKeys(QWidget* edit, const QString& keys) {
    for (QChar character : keys) {
        // Qt's letter keys have the codes of the capital letters, so 'a' is sent as Key_A while
        // the text of the event stays "a". Digits and separators equal their own character code.
        const Qt::Key key = character == u'\b' ? Qt::Key_Backspace : Qt::Key(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, edit, key, QString(character), Qt::NoModifier);
    }
}

// Clicks into the edit, selects its whole text and types over it.
void TypeOver(QLineEdit* edit, const QString& keys) {
    // Home and then Shift+End select the text by keyboard, and the first accepted character
    // replaces it. With no keys the old text would stay, merely selected, so clearing an edit
    // takes Empty().
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    TypeKeys(edit, keys);
}

void Empty(QLineEdit* edit) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    for (qsizetype n = edit->text().size(); n > 0; --n)
        QTest::keyClick(edit, Qt::Key_Backspace);
}

void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// For the keys that close the dialog: it is then disabled and takes no key release.
void PressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyPress(control, key, modifiers);
}

// Through the window system, where a modal dialog can stop it.
void ClickThroughWindowSystem(QWidget* control) {
    QWidget* window = control->window();
    // A click on the window handle passes the check for modal blocking, which an event sent
    // straight to the widget would skip. The point is therefore given in window coordinates. The
    // window must have been shown, or it has no handle.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, QPoint(8, control->height() / 2)));
}

QString WithSeparator(QString text, char separator) {
    // text is a copy, so the caller's string is left alone. With ',' "1.2.3" becomes "1,2,3"; a
    // text without full stops comes back unchanged.
    return text.replace(QLatin1Char('.'), QLatin1Char(separator));
}

// Each test starts a program in a fresh directory and reaches the open dialog through Open(),
// which takes the user's part as a function. Values from the open dialog are mostly copied to
// locals there and checked after it has closed, since a failed check inside a lambda ends only
// that lambda and not the test.
class TNewOscFormTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_startDirectory;
    std::unique_ptr<QTemporaryDir> m_workingDirectory;
    std::unique_ptr<TProgram> m_program;

    // A program ends before the next one starts.
    void Start() {
        // Without this reset the new program would be built while the old one still existed, and
        // the old destructor would then clear the NewOscForm the new one had just set.
        m_program.reset();
        m_program = std::make_unique<TProgram>();
    }
    TNewOscForm& Dialog() { return m_program->Dialog; }
    TMainForm& Form() { return m_program->Main.Form; }
    TRecordingMessageSink& Sink() { return m_program->Main.Messages; }

    // Clicks "Add New Osc" and does the user's part inside the modal dialog.
    // A dialog still open afterwards is closed, so that the test goes on.
    TOpening Open(const std::function<void(TNewOscForm&)>& actions) {
        TNewOscForm& dialog = Dialog();
        TOpening opening;
        const auto finished = connect(&dialog, &QDialog::finished, this, [&](int result) { opening.Result = result; });
        // Click() below does not return until the dialog closes, so the actions are queued first
        // and run in the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            // The actions run only in a dialog that is active, enabled and modal; otherwise Modal
            // stays false, the actions are skipped and the locals they would fill keep their start
            // values.
            opening.Modal = QTest::qWaitForWindowActive(&dialog) && dialog.isEnabled() &&
                            QApplication::activeModalWidget() == &dialog;
            if (opening.Modal)
                actions(dialog);
            // Read before the forced close, so that this does not count as closed by the user.
            opening.Closed = !dialog.isVisible();
            if (dialog.isVisible())
                dialog.done(QDialog::Rejected);
        });
        Click(Form().NewOscButton);
        // The lambda writes into the local opening, so the connection must not live on after this
        // call.
        disconnect(finished);
        return opening;
    }

    // Types the keys over the edit's text and presses OK with the mouse.
    TOpening Add(const QString& keys) {
        return Open([&](TNewOscForm& dialog) {
            TypeOver(dialog.NewOscEdit, keys);
            Press(dialog.BitBtn1);
        });
    }

    QString EditTextWhenReopened() {
        QString text;
        // Nothing is pressed here: Open() closes the dialog with Rejected, so no OK check runs and
        // the file stays as it was.
        Open([&](TNewOscForm& dialog) { text = dialog.NewOscEdit->text(); });
        return text;
    }

private slots:
    void initTestCase() { PrepareApplication(m_startDirectory); }

    // The program always uses myosc.cfg in the current directory: a fresh one for each test.
    void init() {
        m_workingDirectory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_workingDirectory->isValid());
        QVERIFY(QDir::setCurrent(m_workingDirectory->path()));
    }
    void cleanup() {
        // The program goes first, while its directory still exists. The separator is global and
        // would carry over into the next test, and the current directory is left before it is
        // deleted.
        m_program.reset();
        SetDecimalSeparator('.');
        QDir::setCurrent(m_startDirectory.path());
        m_workingDirectory.reset();
    }

    void ControlsStandWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("designed");
        QTest::newRow("Label1") << "Label1" << QRect(129, 11, 20, 13);
        QTest::newRow("NewOscEdit") << "NewOscEdit" << QRect(56, 8, 67, 21);
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(8, 48, 75, 25);
        QTest::newRow("BitBtn2") << "BitBtn2" << QRect(101, 48, 75, 25);
    }
    // A caption wider than its box widens to the right, as an auto-sized one does.
    void ControlsStandWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QRect, designed);
        Start();
        const QWidget* control = Dialog().findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), &Dialog());
        QCOMPARE(control->geometry().topLeft(), designed.topLeft());
        QCOMPARE(control->height(), designed.height());
        QVERIFY(control->width() >= designed.width());
        QVERIFY(Dialog().rect().contains(control->geometry()));
    }

    void CaptionsAndGlyphsShowWhole_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("glyph");
        QTest::newRow("Label1") << "Label1" << "MHz" << -1;
        QTest::newRow("BitBtn1") << "BitBtn1" << "OK" << int(QStyle::SP_DialogOkButton);
        QTest::newRow("BitBtn2") << "BitBtn2" << "Cancel" << int(QStyle::SP_DialogCancelButton);
    }
    void CaptionsAndGlyphsShowWhole() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, glyph);
        Start();
        // -1 marks the one row without a glyph; it is a label, so the button lookup below would
        // give null for it.
        if (glyph < 0) {
            auto* label = Dialog().findChild<QLabel*>(name);
            QCOMPARE(label->text(), caption);
            QVERIFY(label->sizeHint().width() <= label->width());
            return;
        }
        auto* button = Dialog().findChild<QPushButton*>(name);
        QCOMPARE(button->text(), caption);
        const QImage standard =
            Dialog().style()->standardIcon(QStyle::StandardPixmap(glyph)).pixmap(button->iconSize()).toImage();
        // Two null images compare equal, so the comparison below would prove nothing for an icon
        // the style lacks.
        QVERIFY(!standard.isNull());
        QCOMPARE(button->icon().pixmap(button->iconSize()).toImage(), standard);
        const int needed = button->fontMetrics().horizontalAdvance(caption) + button->iconSize().width() + 8;
        QVERIFY2(needed <= button->width(), qPrintable(name + " is cut off"));
    }

    void WindowIsASkyBlueToolWindowOfFixedSize() {
        Start();
        QCOMPARE(Dialog().objectName(), QStringLiteral("NewOscForm"));
        QCOMPARE(Dialog().windowTitle(), QStringLiteral("Add New Oscillator "));
        QCOMPARE(Dialog().size(), QSize(187, 83));
        QCOMPARE(Dialog().minimumSize(), QSize(187, 83));
        QCOMPARE(Dialog().maximumSize(), QSize(187, 83));
        const Qt::WindowFlags flags = Dialog().windowFlags();
        // Window types share bits, so the type is masked out and compared as a whole.
        // testFlag(Qt::Tool) would also accept a splash screen, whose bits include those of a tool
        // window.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(Dialog().grab().toImage().pixelColor(2, 2), QColor(166, 202, 240));
        QCOMPARE(Dialog().font().pixelSize(), 11);
        const QString family = QFontInfo(Dialog().NewOscEdit->font()).family();
        QVERIFY2(family == "Tahoma" || family == "DejaVu Sans", qPrintable(family));
    }

    void StartsHiddenAndDisabledWithZeroInTheEdit() {
        Start();
        QVERIFY(!Dialog().isVisible());
        QVERIFY(!Dialog().isEnabled());
        QCOMPARE(Dialog().NewOscEdit->text(), QStringLiteral("0"));
        QCOMPARE(Dialog().NewOscEdit->maxLength(), 9);
        QCOMPARE(Dialog().NewOscValue(), 0.0f);
        QVERIFY(Dialog().BitBtn1->isDefault());
        QVERIFY(!Dialog().BitBtn2->isDefault());
    }

    // Right to left only under a right-to-left system locale; ctest runs this
    // once more under an Arabic one.
    void ReadingOrderFollowsTheSystemLocale() {
        Start();
        const bool rightToLeft = QLocale::system().language() == QLocale::Arabic;
        QCOMPARE(Dialog().NewOscEdit->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Where the "0" is painted: the middle of its dark pixels, drawn as when open.
        Dialog().setEnabled(true);
        const QImage edit = Dialog().NewOscEdit->grab().toImage();
        // Averages the column of the dark pixels. In an edit 67 pixels wide the middle is 33: a
        // digit at the left edge averages well below it, one at the right edge well above.
        qint64 sum = 0;
        qint64 count = 0;
        for (int y = 3; y < edit.height() - 3; ++y)
            for (int x = 3; x < edit.width() - 3; ++x)
                if (edit.pixelColor(x, y).lightness() < 160) {
                    sum += x;
                    ++count;
                }
        // Guards the division, and fails if no digit was painted at all.
        QVERIFY(count > 0);
        QCOMPARE(sum / count > edit.width() / 2, rightToLeft);
    }

    void OpeningStartsInTheEditWithItsTextSelected() {
        Start();
        QStringList selected;
        const auto look = [&](TNewOscForm& dialog) {
            QCOMPARE(QApplication::focusWidget(), dialog.NewOscEdit);
            selected.append(dialog.NewOscEdit->selectedText());
        };
        Open([&](TNewOscForm& dialog) {
            look(dialog);
            TypeKeys(dialog.NewOscEdit, "13");
            Press(dialog.BitBtn1);
        });
        Open([&](TNewOscForm& dialog) {
            look(dialog);
            Press(dialog.BitBtn2);
        });
        QCOMPARE(selected, (QStringList{"0", "13"}));
        // One OK, one record: 13 as a float is 0x41500000, stored here lowest byte first as 00 00
        // 50 41. The opening ended with Cancel adds nothing.
        QCOMPARE(Written(), QByteArray::fromHex("00005041"));
    }

    // Another window taking the focus, such as a message box, is no exit from the edit.
    void FocusInAnotherWindowIsNoExit() {
        Start();
        bool otherActive = false;
        bool backInTheEdit = false;
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            // This text is one that leaving the edit would report as an error, so an empty error
            // list at the end shows that no exit was taken.
            TypeOver(dialog.NewOscEdit, "1.2.3");
            QDialog other(&dialog);
            other.setModal(true);
            other.show();
            otherActive = QTest::qWaitForWindowActive(&other);
            other.hide();
            backInTheEdit = QTest::qWaitForWindowActive(&dialog) && QApplication::focusWidget() == dialog.NewOscEdit;
            PressKey(dialog.NewOscEdit, Qt::Key_Escape);
        });
        QVERIFY(otherActive);
        QVERIFY(backInTheEdit);
        QVERIFY(opening.Closed);
        QCOMPARE(Sink().Errors, QStringList());
    }

    void FormDestroyLeavesTheMainWindowEnabled() {
        Start();
        // Puts the window into the disabled state first, so that the check can only pass if
        // FormDestroy() enabled it.
        Form().setEnabled(false);
        Dialog().FormDestroy();
        QVERIFY(Form().isEnabled());
    }

    void TabVisitsEditOkCancel() {
        Start();
        QStringList visited;
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            visited.append(QApplication::focusWidget()->objectName());
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited.append(QApplication::focusWidget()->objectName());
            }
            Press(dialog.BitBtn2);
        });
        QVERIFY(opening.Closed);
        QCOMPARE(visited, (QStringList{"NewOscEdit", "BitBtn1", "BitBtn2", "NewOscEdit"}));
    }

    // While it is open the main window takes no input; afterwards it does again.
    void OpensModallyOverTheMainWindow() {
        Start();
        const bool checked = Form().IntegerCheckBox->isChecked();
        // Starts as true, so the test fails if the actions were never run.
        bool changedWhileOpen = true;
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            ClickThroughWindowSystem(Form().IntegerCheckBox);
            changedWhileOpen = Form().IntegerCheckBox->isChecked() != checked;
            Press(dialog.BitBtn2);
        });
        QVERIFY(opening.Modal);
        QVERIFY(opening.Closed);
        QVERIFY(!changedWhileOpen);
        QVERIFY(Form().isEnabled());
        // The same click works once the dialog is gone, which proves that it was the modal dialog
        // that stopped it, not the helper.
        ClickThroughWindowSystem(Form().IntegerCheckBox);
        QCOMPARE(Form().IntegerCheckBox->isChecked(), !checked);
    }

    void OkChecksTheFrequency_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        const QByteArray nothing;
        // Each refused value stops at one check: 60 at the range, 12 at the standard table. Only
        // 13 reaches the file, and its bytes are the same with either separator, since the file
        // holds the float and not the text.
        QTest::newRow("60") << '.' << "60" << OutOfRange << nothing;
        QTest::newRow("12") << '.' << "12" << InStandardTable << nothing;
        QTest::newRow("13") << '.' << "13" << Added << QByteArray::fromHex("00005041");
        QTest::newRow("13 with a comma separator") << ',' << "13" << Added << QByteArray::fromHex("00005041");
    }
    // OK always closes the dialog; a refused value is still in the edit when it is opened again.
    void OkChecksTheFrequency() {
        QFETCH(char, separator);
        QFETCH(QString, keys);
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        SetDecimalSeparator(separator);
        Start();
        bool writtenBeforeMessage = false;
        // Looks at the file while the message is up. For 13 the four bytes must already be there
        // before the success is announced; for a refused value there must still be nothing to
        // read.
        Sink().WhileShown = [&](const QString&) { writtenBeforeMessage = Written() == written; };
        const TOpening opening = Add(keys);
        QVERIFY(opening.Closed);
        QCOMPARE(opening.Result, int(QDialog::Accepted));
        QCOMPARE(Sink().Messages, QStringList{message});
        QCOMPARE(Sink().Errors, QStringList());
        QCOMPARE(Written(), written);
        // Written() cannot tell a missing file from an empty one, so a refusal is also checked to
        // have created none.
        QCOMPARE(QFile::exists(ConfigFile), !written.isEmpty());
        QVERIFY(writtenBeforeMessage);
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(EditTextWhenReopened(), WithSeparator(keys, separator));
    }

    // The table learns nothing in this run; the next start loads the value and refuses it.
    void SameFrequencyTwiceIsAppendedTwiceThenRefused() {
        Start();
        QVERIFY(Add("13").Closed);
        QVERIFY(Add("13").Closed);
        QCOMPARE(Sink().Messages, (QStringList{Added, Added}));
        QCOMPARE(Written(), QByteArray::fromHex("0000504100005041"));

        // The new program loads the file left by the first one, which is still in the current
        // directory, and its sink starts empty.
        Start();
        QVERIFY(Add("13").Closed);
        QCOMPARE(Sink().Messages, QStringList{InUserTable});
        QCOMPARE(Written(), QByteArray::fromHex("0000504100005041"));
    }

    void EmptiedEditReadsZeroAfterLeavingIt() {
        Start();
        QString textAfterTab;
        // Starts at a value the dialog is not expected to give, so the 0 at the end was really
        // read.
        float valueAfterTab = -1.0f;
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            TypeOver(dialog.NewOscEdit, "13");
            // The value is taken over when the focus leaves the edit, so Tab has to come before
            // NewOscValue() is read.
            QTest::keyClick(dialog.NewOscEdit, Qt::Key_Tab);
            QCOMPARE(dialog.NewOscValue(), 13.0f);
            Empty(dialog.NewOscEdit);
            QCOMPARE(dialog.NewOscEdit->text(), QString());
            QTest::keyClick(dialog.NewOscEdit, Qt::Key_Tab);
            textAfterTab = dialog.NewOscEdit->text();
            valueAfterTab = dialog.NewOscValue();
            Press(dialog.BitBtn1);
        });
        QVERIFY(opening.Closed);
        QCOMPARE(textAfterTab, QStringLiteral("0"));
        QCOMPARE(valueAfterTab, 0.0f);
        QCOMPARE(Sink().Messages, QStringList{OutOfRange});
        QVERIFY(!QFile::exists(ConfigFile));
        QCOMPARE(EditTextWhenReopened(), QStringLiteral("0"));
    }

    void KeyFilterLetsOnlyDigitsSeparatorsAndBackspaceThrough_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // The keys are typed behind "12". In the last row a, -, the space and e are dropped and 3,
        // 4 and 5 are kept, which gives 12345.
        QTest::newRow("a") << "a" << "12";
        QTest::newRow("digits") << "0789" << "120789";
        QTest::newRow("backspace") << "\b" << "1";
        QTest::newRow("digits between discarded keys") << "a3-4 5e" << "12345";
    }
    void KeyFilterLetsOnlyDigitsSeparatorsAndBackspaceThrough() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        Start();
        QString text;
        Open([&](TNewOscForm& dialog) {
            TypeOver(dialog.NewOscEdit, "12");
            TypeKeys(dialog.NewOscEdit, keys);
            text = dialog.NewOscEdit->text();
            Press(dialog.BitBtn2);
        });
        QCOMPARE(text, shown);
        QVERIFY(!QFile::exists(ConfigFile));
    }

    void BothSeparatorKeysTypeTheSeparator_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("key");
        QTest::newRow("comma on a full-stop system") << '.' << ",";
        QTest::newRow("full stop on a comma system") << ',' << ".";
    }
    void BothSeparatorKeysTypeTheSeparator() {
        QFETCH(char, separator);
        QFETCH(QString, key);
        SetDecimalSeparator(separator);
        Start();
        QString text;
        float value = 0.0f;
        Open([&](TNewOscForm& dialog) {
            // Each row types the separator that is not the one in force: with '.' set, the keys 2
            // , 2 5 must show "2.25".
            TypeOver(dialog.NewOscEdit, "2" + key + "25");
            text = dialog.NewOscEdit->text();
            QTest::keyClick(dialog.NewOscEdit, Qt::Key_Tab);
            value = dialog.NewOscValue();
            Press(dialog.BitBtn2);
        });
        QCOMPARE(text, QStringLiteral("2") + QLatin1Char(separator) + QStringLiteral("25"));
        QCOMPARE(value, 2.25f);
        QCOMPARE(Sink().Errors, QStringList());
    }

    // The keys 1 . 2 . 3 give two separators: the exit step cannot read that.
    void UnreadableTextIsReportedAndKeepsTheValue_data() {
        QTest::addColumn<char>("separator");
        QTest::newRow("full stop") << '.';
        QTest::newRow("comma") << ',';
    }
    void UnreadableTextIsReportedAndKeepsTheValue() {
        QFETCH(char, separator);
        SetDecimalSeparator(separator);
        Start();
        const QString unreadable = WithSeparator(QStringLiteral("1.2.3"), separator);
        QString text;
        float value = 0.0f;
        const QWidget* focusAfterError = nullptr;
        QStringList errors;
        Open([&](TNewOscForm& dialog) {
            // A good value goes in first, so that the 13 expected at the end differs from the 0
            // the dialog starts with.
            TypeOver(dialog.NewOscEdit, "13");
            QTest::keyClick(dialog.NewOscEdit, Qt::Key_Tab);
            TypeOver(dialog.NewOscEdit, "1.2.3");
            QTest::keyClick(dialog.NewOscEdit, Qt::Key_Tab);
            text = dialog.NewOscEdit->text();
            value = dialog.NewOscValue();
            focusAfterError = QApplication::focusWidget();
            // Copied before Escape, so only the steps up to the second Tab can have produced the
            // error.
            errors = Sink().Errors;
            PressKey(dialog.NewOscEdit, Qt::Key_Escape);
        });
        QCOMPARE(text, unreadable);
        QCOMPARE(errors, QStringList{"'" + unreadable + "' is not a valid floating point value."});
        QCOMPARE(value, 13.0f);
        // The pointer may still be compared after closing, because the program keeps the dialog
        // alive until cleanup().
        QCOMPARE(focusAfterError, Dialog().NewOscEdit);
        QVERIFY(!QFile::exists(ConfigFile));
    }

    // OK never acts on an older value than the one shown: the dialog stays open
    // until the text reads or the user cancels.
    void OkAfterAnUnreadableTextWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse on OK") << "mouse";
        QTest::newRow("Enter in the edit") << "Enter";
        QTest::newRow("mouse on OK after leaving for Cancel") << "via Cancel";
    }
    void OkAfterAnUnreadableTextWritesNothing() {
        QFETCH(QString, how);
        Start();
        bool openAfterOk = false;
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            // Leaves 13 as the last value read; an OK that used it would add it in place of the
            // text shown.
            TypeOver(dialog.NewOscEdit, "13");
            QTest::keyClick(dialog.NewOscEdit, Qt::Key_Tab);
            TypeOver(dialog.NewOscEdit, "1.2.3");
            if (how == "Enter") {
                PressKey(dialog.NewOscEdit, Qt::Key_Return);
            } else {
                // Shift+Tab goes from the edit back round to Cancel, which accepts the unreadable
                // text in silence. The error therefore comes only when OK is pressed, and each of
                // the three rows ends with exactly one.
                if (how == "via Cancel")
                    QTest::keyClick(dialog.NewOscEdit, Qt::Key_Backtab, Qt::ShiftModifier);
                Press(dialog.BitBtn1);
            }
            openAfterOk = dialog.isVisible() && QApplication::focusWidget() == dialog.NewOscEdit;
            TypeOver(dialog.NewOscEdit, "49");
            Press(dialog.BitBtn1);
        });
        QVERIFY(openAfterOk);
        QVERIFY(opening.Closed);
        QCOMPARE(Sink().Errors, QStringList{"'1.2.3' is not a valid floating point value."});
        QCOMPARE(Sink().Messages, QStringList{Added});
        // 49 as a float is 0x42440000, in the file 00 00 44 42. The earlier 13 was not written.
        QCOMPARE(Written(), QByteArray::fromHex("00004442"));
    }

    // Cancel closes whatever the edit holds: no conversion error stops the click.
    void CancelClosesOverAnUnreadableText_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse on Cancel") << "mouse";
        QTest::newRow("Space on Cancel") << "Space";
        QTest::newRow("Enter on Cancel") << "Enter";
    }
    void CancelClosesOverAnUnreadableText() {
        QFETCH(QString, how);
        Start();
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            TypeOver(dialog.NewOscEdit, "1.2.3");
            if (how == "mouse") {
                Press(dialog.BitBtn2);
                return;
            }
            // Tab would go towards OK and be stopped by the conversion error; Shift+Tab reaches
            // Cancel directly.
            QTest::keyClick(dialog.NewOscEdit, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), dialog.BitBtn2);
            // A button reacts to Space on release, so it needs a full click; Return acts on the
            // press and closes the dialog, so only the press is sent.
            if (how == "Space")
                QTest::keyClick(dialog.BitBtn2, Qt::Key_Space);
            else
                PressKey(dialog.BitBtn2, Qt::Key_Return);
        });
        QVERIFY(opening.Closed);
        QCOMPARE(opening.Result, int(QDialog::Rejected));
        QCOMPARE(Sink().Errors, QStringList());
        QCOMPARE(Sink().Messages, QStringList());
        QVERIFY(!QFile::exists(ConfigFile));
        QVERIFY(Form().isEnabled());
        QCOMPARE(EditTextWhenReopened(), QStringLiteral("1.2.3"));
    }

    void TenthCharacterIsNotTaken() {
        Start();
        QString text;
        Open([&](TNewOscForm& dialog) {
            // The edit's limit is 9 characters, so of these ten keys the final 0 is lost.
            TypeOver(dialog.NewOscEdit, "1234567890");
            text = dialog.NewOscEdit->text();
            Press(dialog.BitBtn2);
        });
        QCOMPARE(text, QStringLiteral("123456789"));
    }

    // Enter in the edit takes what was typed before OK runs.
    void EnterAddsTheTypedFrequency_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void EnterAddsTheTypedFrequency() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Start();
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            TypeOver(dialog.NewOscEdit, "13");
            PressKey(dialog.NewOscEdit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        });
        QVERIFY(opening.Closed);
        QCOMPARE(opening.Result, int(QDialog::Accepted));
        QCOMPARE(Dialog().NewOscValue(), 13.0f);
        QCOMPARE(Sink().Messages, QStringList{Added});
        QCOMPARE(Written(), QByteArray::fromHex("00005041"));
    }

    void ClosingWithoutOkWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cancelStep");  // the Cancel step leaves the dialog disabled
        QTest::newRow("Escape") << "Escape" << true;
        QTest::newRow("Cancel button") << "Cancel" << true;
        QTest::newRow("Enter on the Cancel button") << "Enter on Cancel" << true;
        QTest::newRow("close box") << "close box" << false;
    }
    void ClosingWithoutOkWritesNothing() {
        QFETCH(QString, how);
        QFETCH(bool, cancelStep);
        Start();
        const TOpening opening = Open([&](TNewOscForm& dialog) {
            TypeOver(dialog.NewOscEdit, "13");
            if (how == "Escape") {
                PressKey(dialog.NewOscEdit, Qt::Key_Escape);
            } else if (how == "Cancel") {
                Press(dialog.BitBtn2);
            } else if (how == "Enter on Cancel") {
                QTest::keyClick(dialog.NewOscEdit, Qt::Key_Tab);
                QTest::keyClick(dialog.BitBtn1, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), dialog.BitBtn2);
                PressKey(dialog.BitBtn2, Qt::Key_Return);
            } else {
                // Plays the part of the close box: it rejects the dialog without the Cancel step,
                // so the dialog stays enabled.
                dialog.close();
            }
        });
        QVERIFY(opening.Closed);
        QCOMPARE(opening.Result, int(QDialog::Rejected));
        QCOMPARE(Dialog().isEnabled(), !cancelStep);
        QVERIFY(Form().isEnabled());
        QCOMPARE(Sink().Messages, QStringList());
        QVERIFY(!QFile::exists(ConfigFile));
        QCOMPARE(EditTextWhenReopened(), QStringLiteral("13"));
    }

    // Faults made in the test's own folder: a folder where the file should be,
    // and a file-size limit that leaves no room (its signal ignored, as a write error).
    void FailedSaveIsReportedNotAnnounced_data() {
        QTest::addColumn<bool>("sizeLimit");
        QTest::addColumn<int>("error");
        // These are errno values: opening a folder for writing gives EISDIR, and growing a file
        // beyond the limit gives EFBIG.
        QTest::newRow("folder named like the file") << false << EISDIR;
        QTest::newRow("no room under the file-size limit") << true << EFBIG;
    }
    void FailedSaveIsReportedNotAnnounced() {
        QFETCH(bool, sizeLimit);
        QFETCH(int, error);
        Start();
        TOpening opening;
        if (sizeLimit) {
            rlimit saved{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit none = saved;
            // Only the soft limit is lowered. The hard limit stays, so the saved value can be set
            // again without special rights.
            none.rlim_cur = 0;
            // The default action of SIGXFSZ ends the process; when it is ignored, the write fails
            // with EFBIG instead and the program can report it.
            const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
            opening = Add("13");
            ::setrlimit(RLIMIT_FSIZE, &saved);
            // Restored last, when the limit of zero no longer applies, so no write in between can
            // raise the signal with its default action.
            std::signal(SIGXFSZ, savedHandler);
        } else {
            QVERIFY(QDir().mkdir(ConfigFile));
            opening = Add("13");
        }
        QVERIFY(opening.Closed);
        QCOMPARE(opening.Result, int(QDialog::Accepted));
        // The list holds this one message, so the success text was not shown as well; the reason
        // in it is the system's own.
        QCOMPARE(Sink().Messages, QStringList{QString::fromStdString(SaveFailedMessage(SystemReason(error)))});
        QCOMPARE(Sink().Errors, QStringList());
        // Empty in both rows: a folder cannot be opened as a file, and under the limit not one
        // byte went in.
        QCOMPARE(Written(), QByteArray());
    }

    // The edit's text is taken when the focus leaves it for a button, before the click counts.
    void ClickOnCancelTakesTheTextToo() {
        Start();
        float value = 0.0f;
        Open([&](TNewOscForm& dialog) {
            TypeOver(dialog.NewOscEdit, "27.5");
            Press(dialog.BitBtn2);
            // Read after Cancel was pressed: the value was taken as the focus moved to the button,
            // though nothing is saved.
            value = dialog.NewOscValue();
        });
        QCOMPARE(value, 27.5f);
        QVERIFY(!QFile::exists(ConfigFile));
    }
};

}  // namespace

KARVON_UI_TEST_CLASS(TNewOscFormTest);
#include "new_osc_form_test.moc"
