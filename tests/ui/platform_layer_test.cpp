// The message and error boxes, the handler guard and the decimal separator.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "core/number_text.h"
#include "main_form_fixture.h"
#include "ui/handler_guard.h"
#include "ui/system_decimal_separator.h"
#include "ui_test_class.h"

using namespace karvon;

namespace {

// Checks three parts of the user interface layer: the sink that opens real boxes, the guard that
// turns exceptions into error texts, and the choice of one char as decimal separator. A real box
// blocks the call that opens it, so a timer reads its properties and presses OK from inside the
// box's event loop, and the comparison follows once the call has returned. The guard runs against
// a recording sink, so its errors can be compared as a list.
struct TSeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    int ButtonCount = 0;
    Qt::TextFormat Format = Qt::AutoText;
    bool Modal = false;
};

// Looks at the box that show() opens and presses its OK button.
TSeenBox SeeAndCloseBox(const std::function<void()>& show) {
    TSeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    // The box may not be up at the first tick, so the timer repeats every 10 ms until an active
    // modal message box is found.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        // The properties are copied while the box still exists; after the click below, show() may
        // return and the box may be gone.
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                static_cast<int>(box->buttons().size()), box->textFormat(), box->isModal()};
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    show();
    return seen;
}

}  // namespace

class TPlatformLayerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;

private slots:
    void initTestCase() { PrepareApplication(m_workingDirectory); }

    void BoxesHaveTheTitleAndOneOkButton_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("icon");
        QTest::newRow("message") << false << int(QMessageBox::NoIcon);
        QTest::newRow("error") << true << int(QMessageBox::Critical);
    }
    void BoxesHaveTheTitleAndOneOkButton() {
        QFETCH(bool, error);
        QFETCH(int, icon);
        // Markup, a bare less-than sign and a line break must come through unchanged. Under
        // automatic format detection the tags could turn into bold type and vanish from view.
        const QString text = QStringLiteral("NOTE: <b>fbus</b> < 1Mhz\n second line");
        TMessageBoxSink sink;
        const TSeenBox seen = SeeAndCloseBox([&] { error ? sink.ShowError(text) : sink.ShowMessage(text); });
        QCOMPARE(seen.Title, QStringLiteral("Karvon_vOVU_Calc"));
        QCOMPARE(seen.Text, text);
        QCOMPARE(int(seen.Icon), icon);
        QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.ButtonCount, 1);
        QCOMPARE(seen.Format, Qt::PlainText);
        QVERIFY(seen.Modal);
    }

    // The handler stops at the exception; the box shows it and the program goes on.
    void HandlerExceptionsReachTheErrorBox_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("errors");
        // The expected text ends in a full stop that the thrown text lacks, so the guard has to
        // add it.
        QTest::newRow("conversion error") << 0 << QStringList{"'1.2.3' is not a valid floating point value."};
        QTest::newRow("standard exception") << 1 << QStringList{"bus index 9 outside the bus list."};
        // An int carries no text, yet one blank entry is expected: the error is still reported,
        // unlike in the last row, where the list has no entries.
        QTest::newRow("foreign exception") << 2 << QStringList{QString()};
        QTest::newRow("no exception") << 3 << QStringList{};
    }
    void HandlerExceptionsReachTheErrorBox() {
        QFETCH(int, kind);
        QFETCH(QStringList, errors);
        TRecordingMessageSink sink;
        bool ranToTheEnd = false;
        RunReportingErrors(sink, [&] {
            if (kind == 0)
                throw EConvertError("'1.2.3' is not a valid floating point value");
            if (kind == 1)
                throw std::out_of_range("bus index 9 outside the bus list");
            if (kind == 2)
                throw 42;
            ranToTheEnd = true;
        });
        QCOMPARE(sink.Errors, errors);
        // A list holding one blank text is not empty, so kind 2 expects the handler to have been
        // cut short; only kind 3 expects it to finish.
        QCOMPARE(ranToTheEnd, errors.isEmpty());
        QVERIFY(sink.Messages.isEmpty());
    }

    void DecimalSeparatorOfLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::newRow("C") << QLocale::c() << '.';
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ',';
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ',';
        // The result is a single char, so a separator outside ASCII has to come out as a dot.
        QTest::newRow("Arabic, not ASCII") << QLocale(QLocale::Arabic, QLocale::Egypt) << '.';
    }
    void DecimalSeparatorOfLocale() {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QCOMPARE(DecimalSeparatorOf(locale), separator);
    }
};

KARVON_UI_TEST_CLASS(TPlatformLayerTest);
#include "platform_layer_test.moc"
