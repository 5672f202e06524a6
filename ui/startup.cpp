/*
 * Sets up the application, builds both windows as locals and runs the event loop. The global
 * window pointers are set once each window is built and cleared before it is destroyed.
 */
#include "ui/startup.h"

#include <QApplication>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "ui/Karvon_pll.h"
#include "ui/Unit1.h"
#include "ui/application_setup.h"

namespace karvon {

namespace {

// Keeps a process-wide window reference valid exactly while its window lives.
template <typename Window>
class TWindowReference {
public:
    TWindowReference(Window*& reference, Window& window) : m_reference(reference) { m_reference = &window; }
    ~TWindowReference() { m_reference = nullptr; }
    // A copy would clear the pointer at its own end, while the window still lives.
    TWindowReference(const TWindowReference&) = delete;
    TWindowReference& operator=(const TWindowReference&) = delete;

private:
    Window*& m_reference;
};

}  // namespace

void RunProgram(QApplication& application, TMessageSink& messages) {
    ConfigureApplication(application);
    TMainForm mainForm(messages, CalculatorState(), UserOscillators());
    TWindowReference mainReference(MainForm, mainForm);
    TNewOscForm newOscForm(messages, UserOscillators(), &mainForm);
    // Locals end in reverse order: NewOscForm becomes null, the dialog goes, and only then
    // mainForm, its owner.
    TWindowReference dialogReference(NewOscForm, newOscForm);
    mainForm.show();
    QApplication::exec();
}

}  // namespace karvon
