// The window on the offscreen platform: from the user's oscillator pick to the
// filled bus list, with the window's own handler, and for comparison with the
// list filled one item at a time, on the fast core and on the plain build.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "reference/plain_choice.h"
#include "catalogue/user_osc_store.h"
#include "core/bus_list_text.h"
#include "core/calculator_state.h"
#include "core/oscillator_choice.h"
#include "ui/Karvon_pll.h"
#include "ui/application_setup.h"
#include "ui/message_sink.h"

namespace karvon {
namespace {

// Counts the messages instead of opening boxes that would wait for a click.
class TCountingMessageSink final : public TMessageSink {
public:
    void ShowMessage(const QString&) override { ++Shown; }
    void ShowError(const QString&) override { ++Shown; }
    int Shown = 0;
};

struct TShownWindow {
    TShownWindow() : Form(Messages, *State, UserOscillators) { Form.show(); }

    TCountingMessageSink Messages;
    std::unique_ptr<TCalculatorState> State = std::make_unique<TCalculatorState>();
    TUserOscStore UserOscillators;
    TMainForm Form;
};

// What the list does when the user takes an item: it becomes current, then activated fires.
void UserPicks(QComboBox* list, const QString& item) {
    const int index = list->findText(item, Qt::MatchExactly);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The window answers only a pick that changes the oscillator, so each measured
// pick of item follows an unmeasured pick of before.
void WindowPickToFilledList(benchmark::State& run, const char* before, const char* item) {
    TShownWindow window;
    QApplication::processEvents();
    for (auto _ : run) {
        run.PauseTiming();
        UserPicks(window.Form.CBoxCrystals, QString::fromLatin1(before));
        QApplication::processEvents();
        run.ResumeTiming();
        UserPicks(window.Form.CBoxCrystals, QString::fromLatin1(item));
        QApplication::processEvents();  // the repaint the pick asks for
    }
    run.counters["entries"] = window.Form.CBoxBus->count();
}

// The same pick handled another way, on the same window: the bus list emptied,
// the choice made by choose, the texts appended one at a time.
using TChoose = std::vector<std::string> (*)(TCalculatorState&, const std::string&);

void WindowPickOneItemAtATime(benchmark::State& run, TChoose choose, const char* item) {
    TShownWindow window;
    QApplication::processEvents();
    QComboBox* crystals = window.Form.CBoxCrystals;
    QComboBox* bus = window.Form.CBoxBus;
    crystals->setCurrentIndex(crystals->findText(QString::fromLatin1(item), Qt::MatchExactly));
    for (auto _ : run) {
        bus->clear();
        for (const std::string& text : choose(*window.State, crystals->currentText().toStdString()))
            bus->addItem(QString::fromStdString(text));
        bus->setCurrentIndex(-1);
        QApplication::processEvents();
    }
    run.counters["entries"] = bus->count();
}

std::vector<std::string> FastChoice(TCalculatorState& state, const std::string& item) {
    ChooseOscillator(state, item);
    return BusListTexts(state);
}

std::vector<std::string> PlainChoice(TCalculatorState& state, const std::string& item) {
    reference::ChooseOscillator(state, item);
    return reference::BusListTexts(state);
}

BENCHMARK_CAPTURE(WindowPickToFilledList, Karvon_50, "49.0000", "50.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowPickOneItemAtATime, FastCore_Karvon_50, FastChoice, "50.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowPickOneItemAtATime, Plain_Karvon_50, PlainChoice, "50.0000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowPickToFilledList, Karvon_16, "15.0000", "16.0000")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvon

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    karvon::ConfigureApplication(application);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
