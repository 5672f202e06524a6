// The program's start-up and end, with the process-wide windows and state.
#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "core/calculator_state.h"
#include "core/decimal_separator.h"
#include "main_form_fixture.h"
#include "ui/Unit1.h"
#include "ui/startup.h"
#include "ui_test_class.h"

using namespace karvon;

class TStartupTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_workingDirectory;

private slots:
    void initTestCase() { PrepareApplication(m_workingDirectory); }

    void StartUpRunsUntilTheMainWindowCloses() {
        SetDecimalSeparator(',');  // start-up takes the system's again
        bool mainFormShown = false;
        bool dialogHiddenAndDisabled = false;
        QStringList destroyed;
        QTimer::singleShot(0, qApp, [&] {
            mainFormShown = MainForm != nullptr && MainForm->isVisible() && QApplication::activeModalWidget() == nullptr;
            dialogHiddenAndDisabled = NewOscForm != nullptr && !NewOscForm->isVisible() && !NewOscForm->isEnabled();
            for (QObject* window : {static_cast<QObject*>(MainForm), static_cast<QObject*>(NewOscForm)})
                connect(window, &QObject::destroyed, qApp,
                        [&destroyed, name = window->objectName()] { destroyed.append(name); });
            MainForm->close();
        });
        // Should the window never close, the loop still ends and the checks below fail.
        QTimer::singleShot(10000, qApp, &QCoreApplication::quit);

        TRecordingMessageSink messages;
        RunProgram(*qobject_cast<QApplication*>(QCoreApplication::instance()), messages);

        QVERIFY(mainFormShown);
        QVERIFY(dialogHiddenAndDisabled);
        QCOMPARE(destroyed, (QStringList{"NewOscForm", "MainForm"}));
        QCOMPARE(MainForm, nullptr);
        QCOMPARE(NewOscForm, nullptr);
        QCOMPARE(messages.Errors, QStringList());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Karvon_vOVU_Calc"));
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        QCOMPARE(DecimalSeparator(), '.');
        // The program's own state: the Karvon profile and whole MHz, as every run begins.
        QCOMPARE(CalculatorState().ActiveProfile, KarvonProfile);
        QCOMPARE(CalculatorState().IntegerOscOnly, 1);
    }
};

KARVON_UI_TEST_CLASS(TStartupTest);
#include "startup_test.moc"
