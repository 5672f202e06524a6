#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "win/main_window.h"
#include "win/message_sink.h"
#include "win/new_osc_dialog.h"

namespace karvon::win {

// What the windows told the user, in order, with whether the main window
// could take input at that moment.
struct TToldMessage {
    bool Error;
    std::string Text;
    bool MainWindowEnabled;
};

class TRecordingSink final : public TMessageSink {
public:
    HWND MainWindow = nullptr;
    std::vector<TToldMessage> Told;

    void ShowMessage(HWND, std::string_view text) override { Record(false, text); }
    void ShowError(HWND, std::string_view text) override { Record(true, text); }
    std::vector<std::string> Texts() const;

private:
    void Record(bool error, std::string_view text) {
        Told.push_back({error, std::string(text), MainWindow && IsWindowEnabled(MainWindow)});
    }
};

// The real main window and dialog, made as the program makes them, in a
// temporary folder of their own that holds myosc.cfg.
class WindowTest : public ::testing::Test {
public:
    // A user action in the dialog.
    enum class TInputKind { Key, Character, ClickButton, CloseBox };
    struct TAction {
        TInputKind Kind;
        WPARAM Code;  // the virtual key, the character, or the button's id
    };

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Closes the windows and starts them again, as a new run of the program would.
    void Restart();

    HWND Control(int id) const { return m_main->Control(id); }
    HWND DialogControl(int id) const { return m_dialog->Control(id); }
    std::wstring TextOf(HWND control) const;
    std::vector<std::string> ListTexts(int listId) const;
    int ChosenIndex(int listId) const;
    std::vector<std::string> ResultTexts() const;
    bool Checked(int id) const;
    COLORREF FdivBackground() const;

    // A user's pick of the entry with this text, or at this position, as the list reports it.
    void Pick(int listId, const std::string& text);
    void PickAt(int listId, int position);
    void Click(int buttonId);
    // Ctrl+C as the keyboard gives it to the message loop; true when the window took it.
    bool PressCtrlC();
    // Opens the dialog and gives it these user actions, each once the
    // dialog has done with what the one before posted, and returns once it
    // has closed; whileOpen comes last, where the dialog is still open then.
    void RunDialog(const std::vector<TAction>& actions, std::optional<TAction> whileOpen = {});
    static std::vector<TAction> Typed(const std::string& text);
    static TAction Key(WPARAM virtualKey) { return {TInputKind::Key, virtualKey}; }
    static TAction ClickOn(int buttonId) { return {TInputKind::ClickButton, static_cast<WPARAM>(buttonId)}; }
    static TAction CloseBox() { return {TInputKind::CloseBox, 0}; }

    std::filesystem::path m_folder;
    std::filesystem::path m_previousFolder;
    TRecordingSink m_messages;
    std::unique_ptr<TCalculatorState> m_state;
    TUserOscStore m_userOscillators;
    std::unique_ptr<TMainWindow> m_main;
    std::unique_ptr<TNewOscDialog> m_dialog;
};

}  // namespace karvon::win
