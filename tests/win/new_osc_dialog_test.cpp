// The add-oscillator dialog under wine: opened by its button, driven by the
// keys and clicks a user gives it, and what it told, wrote and kept.
#include <cstring>
#include <fstream>
#include <iterator>

#include "catalogue/new_oscillator.h"
#include "catalogue/user_osc_store.h"
#include "tests/win/window_fixture.h"
#include "session/window_texts.h"
#include "win/control_ids.h"
#include "win/wide_text.h"

namespace karvon::win {
namespace {

std::vector<float> FileRecords() {
    std::ifstream file(UserOscFileName, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> records(bytes.size() / sizeof(float));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(float));
    return records;
}

std::vector<WindowTest::TAction> Then(std::vector<WindowTest::TAction> actions, WindowTest::TAction last) {
    actions.push_back(last);
    return actions;
}

TEST_F(WindowTest, DialogIsModalAndStartsInTheEdit) {
    RunDialog({CloseBox()});
    EXPECT_FALSE(IsWindowEnabled(m_dialog->Handle())) << "the hidden dialog stays enabled";
    EXPECT_TRUE(IsWindowEnabled(m_main->Handle()));
    EXPECT_EQ(TextOf(DialogControl(NewOscEditId)), L"0");
    EXPECT_EQ(TextOf(m_dialog->Handle()), Wide(layout::NewOscFormCaption));
    // Typing replaces the selected text of a fresh opening; messages are told while the main window waits.
    RunDialog(Then(Typed("60"), Key(VK_RETURN)));
    EXPECT_EQ(TextOf(DialogControl(NewOscEditId)), L"60");
    ASSERT_EQ(m_messages.Told.size(), 1u);
    EXPECT_FALSE(m_messages.Told[0].MainWindowEnabled) << "the main window took input while the dialog was open";
    EXPECT_TRUE(IsWindowEnabled(m_main->Handle()));
}

struct TRefusal {
    const char* Typed;
    TNewOscOutcome Outcome;
};

// A refusal of the range and one of the standard table: its message, nothing
// written, the dialog closed, and the text kept for the next opening.
TEST_F(WindowTest, OkRefusesValuesOutsideTheRangeOrInTheTables) {
    const TRefusal refusals[] = {{"60", TNewOscOutcome::OutOfRange}, {"14.31818", TNewOscOutcome::InStandardTable}};
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.Typed);
        m_messages.Told.clear();
        // Tab to OK, which takes the text, and Enter there.
        RunDialog(Then(Then(Typed(refusal.Typed), Key(VK_TAB)), Key(VK_RETURN)));
        const TNewOscResult expected =
            AddNewOscillator(m_dialog->NewOscValue(), m_userOscillators, TNewOscMatch::SameValue, "never-written");
        EXPECT_EQ(expected.Outcome, refusal.Outcome);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{expected.Message});
        EXPECT_EQ(Narrow(TextOf(DialogControl(NewOscEditId))), refusal.Typed);
        EXPECT_FALSE(std::filesystem::exists(UserOscFileName));
    }
}

// An accepted value is appended at once and listed from the next start, where it is refused as defined.
TEST_F(WindowTest, AcceptedValueIsAppendedAndListedAtTheNextStart) {
    RunDialog(Then(Typed("13"), Key(VK_RETURN)));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{NewOscAddedMessage});
    EXPECT_EQ(FileRecords(), std::vector<float>{13.0f});
    // Not in this run's list; again in the same run it is taken again.
    Click(IntegerCheckBoxId);
    EXPECT_EQ(SendMessageW(Control(CBoxCrystalsId), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"13.0000")),
              CB_ERR);
    RunDialog({ClickOn(IDOK)});
    EXPECT_EQ(FileRecords(), (std::vector<float>{13.0f, 13.0f}));

    Restart();
    Click(IntegerCheckBoxId);
    EXPECT_NE(SendMessageW(Control(CBoxCrystalsId), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"13.0000")),
              CB_ERR);
    m_messages.Told.clear();
    RunDialog(Then(Typed("13"), ClickOn(IDOK)));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{InUserTableMessage});
    EXPECT_EQ(FileRecords().size(), 2u);
}

// Escape, Cancel and the close box end the opening; nothing is written.
TEST_F(WindowTest, CancelEscapeAndCloseBoxWriteNothing) {
    for (const TAction& ending : {Key(VK_ESCAPE), ClickOn(IDCANCEL), CloseBox()}) {
        RunDialog(Then(Typed("13"), ending));
        EXPECT_TRUE(m_messages.Told.empty());
        EXPECT_FALSE(std::filesystem::exists(UserOscFileName));
        EXPECT_TRUE(IsWindowEnabled(m_main->Handle()));
    }
}

// Only digits, the two separators (as the one in force) and backspace reach
// the edit, and at most nine characters.
TEST_F(WindowTest, KeyFilterTakesDigitsAndTheSeparator) {
    RunDialog(Then(Typed("1a- e,5\b7.123456789"), Key(VK_ESCAPE)));
    EXPECT_EQ(TextOf(DialogControl(NewOscEditId)), L"1.7.12345");
}

// A text that does not read: the exit step's error, the focus back in the
// edit, and OK does not act on the value taken before.
TEST_F(WindowTest, UnreadableTextIsToldAndNotTaken) {
    RunDialog(Then(Then(Typed("1.2.3"), Key(VK_TAB)), Key(VK_ESCAPE)));
    ASSERT_EQ(m_messages.Told.size(), 1u);
    EXPECT_TRUE(m_messages.Told[0].Error);
    EXPECT_EQ(m_messages.Told[0].Text, ErrorBoxText("'1.2.3' is not a valid floating point value"));
    EXPECT_EQ(m_dialog->NewOscValue(), 0.0f);

    m_messages.Told.clear();
    RunDialog({ClickOn(IDOK), Key(VK_ESCAPE)});
    EXPECT_EQ(m_messages.Told.size(), 1u);
    EXPECT_TRUE(m_messages.Told.at(0).Error);
    EXPECT_FALSE(std::filesystem::exists(UserOscFileName));
}

// A folder that cannot take the file: the window says why and the value is not reported as added.
TEST_F(WindowTest, UnwritableFileIsTold) {
    std::filesystem::create_directory(UserOscFileName);
    RunDialog(Then(Typed("13"), Key(VK_RETURN)));
    ASSERT_EQ(m_messages.Told.size(), 1u);
    const TNewOscResult expected = AddNewOscillator(13.0f, m_userOscillators, TNewOscMatch::SameValue);
    EXPECT_EQ(expected.Outcome, TNewOscOutcome::SaveFailed);
    EXPECT_EQ(m_messages.Told[0].Text, expected.Message);
}

}  // namespace
}  // namespace karvon::win
