// The add-oscillator dialog's behaviour: the key filter, the exit step and
// the outcomes of OK, Enter and Cancel, with what reaches the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../catalogue/temp_directory.h"
#include "core/decimal_separator.h"
#include "session/new_osc_dialog_model.h"
#include "session/window_texts.h"

namespace karvon {
namespace {

using testing_support::TTempDirectory;

const std::string OutOfRange = OutOfRangeMessage();
const std::string Added = NewOscAddedMessage;

class NewOscDialogModelTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    void TearDown() override { SetDecimalSeparator('.'); }

    std::uintmax_t FileSize() const {
        return std::filesystem::exists(File()) ? std::filesystem::file_size(File()) : 0;
    }
    std::filesystem::path File() const { return m_directory.Path / "myosc.cfg"; }

    TDialogChange TypeAndOk(TNewOscDialogModel& dialog, const std::string& text) {
        dialog.Open();
        dialog.TypeText(text);
        const TDialogChange exit = dialog.LeaveEdit();  // a click on OK takes the focus first
        EXPECT_TRUE(exit.Error.empty());
        TDialogChange ok = dialog.PressOk();
        ok.EditTextChanged = ok.EditTextChanged || exit.EditTextChanged;
        return ok;
    }

    TTempDirectory m_directory;
    TUserOscStore m_loaded;
};

struct TOkCase {
    std::string Text;
    std::string Message;
    bool Added;
};

// Each outcome of the add step told once, and the dialog closed whatever the
// outcome. The dialog holds values against the tables as they are: one that
// only lists like a loaded one is added.
TEST_F(NewOscDialogModelTest, OkTellsTheOutcomeAndCloses) {
    m_loaded.UserOscTable[0] = 13.0f;
    m_loaded.LoadedCount = 1;
    for (const TOkCase& c : {TOkCase{"60", OutOfRange, false}, TOkCase{"12", InStandardTableMessage, false},
                             TOkCase{"13", InUserTableMessage, false}, TOkCase{"13.00001", Added, true}}) {
        SCOPED_TRACE(c.Text);
        TNewOscDialogModel dialog(m_loaded, File());
        const std::uintmax_t before = FileSize();
        const TDialogChange change = TypeAndOk(dialog, c.Text);
        EXPECT_EQ(change.Messages, std::vector<std::string>{c.Message});
        EXPECT_TRUE(change.Closes);
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(change.Added, c.Added);
        EXPECT_EQ(change.EndsOpening, c.Added);  // a refused value leaves the closing to OK's result
        EXPECT_EQ(FileSize(), before + (c.Added ? 4 : 0));
        // Reopened, the edit shows the text it closed with.
        dialog.Open();
        EXPECT_EQ(dialog.EditText(), c.Text);
    }
}

// The table learns nothing in this run: the same value is accepted twice.
TEST_F(NewOscDialogModelTest, AValueAddedIsAcceptedAgainInTheSameRun) {
    TNewOscDialogModel dialog(m_loaded, File());
    EXPECT_TRUE(TypeAndOk(dialog, "13").Added);
    EXPECT_TRUE(TypeAndOk(dialog, "13").Added);
    EXPECT_EQ(FileSize(), 8u);
}

TEST_F(NewOscDialogModelTest, AnEmptiedEditReadsZero) {
    TNewOscDialogModel dialog(m_loaded, File());
    const TDialogChange change = TypeAndOk(dialog, "");
    EXPECT_TRUE(change.EditTextChanged);
    EXPECT_EQ(dialog.EditText(), "0");
    EXPECT_EQ(change.Messages, std::vector<std::string>{OutOfRange});
}

// OK without the edit ever left checks the value taken last, 0 at start.
TEST_F(NewOscDialogModelTest, OkChecksTheValueTakenAtTheLastExit) {
    TNewOscDialogModel dialog(m_loaded, File());
    dialog.Open();
    dialog.TypeText("13");
    EXPECT_EQ(dialog.PressOk().Messages, std::vector<std::string>{OutOfRange});
    EXPECT_EQ(FileSize(), 0u);
}

// Enter takes what was typed, as leaving the edit would, before OK.
TEST_F(NewOscDialogModelTest, EnterTakesTheTypedText) {
    TNewOscDialogModel dialog(m_loaded, File());
    dialog.Open();
    dialog.TypeText("13");
    const TDialogChange change = dialog.PressEnter();
    EXPECT_TRUE(change.Added && change.Closes);
    EXPECT_EQ(dialog.NewOscValue(), 13.0f);
}

struct TUnreadableCase {
    const char* Name;
    bool QuietExit;  // the edit left towards Cancel, its error not told
    bool Enter;      // else a click on OK
};

// A text that does not read: its error told once, the value kept, the focus
// back in the edit and the dialog left open; OK never acts on another value.
TEST_F(NewOscDialogModelTest, UnreadableTextKeepsTheDialogOpen) {
    const std::string Error = "'1.2.3' is not a valid floating point value.";
    for (const TUnreadableCase& c : {TUnreadableCase{"exit, then OK", false, false},
                                     TUnreadableCase{"exit towards Cancel, then OK", true, false},
                                     TUnreadableCase{"Enter", false, true}}) {
        SCOPED_TRACE(c.Name);
        TNewOscDialogModel dialog(m_loaded, File());
        TypeAndOk(dialog, "13");
        const std::uintmax_t added = FileSize();
        dialog.Open();
        dialog.TypeText("1.2.3");
        std::vector<std::string> errors;
        if (c.Enter) {
            const TDialogChange enter = dialog.PressEnter();
            errors.push_back(enter.Error);
            EXPECT_TRUE(enter.FocusToEdit);
            EXPECT_FALSE(enter.Closes);
        } else {
            const TDialogChange exit = c.QuietExit ? dialog.LeaveEditTowardsCancel() : dialog.LeaveEdit();
            if (!exit.Error.empty()) errors.push_back(exit.Error);
            const TDialogChange ok = dialog.PressOk();
            if (!ok.Error.empty()) errors.push_back(ok.Error);
            EXPECT_FALSE(ok.Closes);
            EXPECT_TRUE(ok.Messages.empty());
        }
        EXPECT_EQ(errors, std::vector<std::string>{Error});
        EXPECT_TRUE(dialog.IsOpen());
        EXPECT_EQ(dialog.NewOscValue(), 13.0f);
        EXPECT_EQ(FileSize(), added);
    }
}

// Cancel runs the Cancel step, which ends the opening; the close box only closes.
TEST_F(NewOscDialogModelTest, CancelAndTheCloseBoxWriteNothing) {
    for (const bool closeBox : {false, true}) {
        TNewOscDialogModel dialog(m_loaded, File());
        dialog.Open();
        dialog.TypeText("13");
        dialog.LeaveEditTowardsCancel();
        const TDialogChange change = closeBox ? dialog.PressCloseBox() : dialog.PressCancel();
        EXPECT_TRUE(change.Closes);
        EXPECT_EQ(change.EndsOpening, !closeBox);
        EXPECT_TRUE(change.Messages.empty());
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(FileSize(), 0u);
        EXPECT_EQ(dialog.EditText(), "13");
    }
}

struct TKeyCase {
    char32_t Typed;
    char Separator;
    std::optional<char32_t> Taken;
};

TEST(NewOscKeyFilterTest, PassesDigitsBackspaceAndTheSeparator) {
    for (const TKeyCase& c : {TKeyCase{U'0', '.', U'0'}, TKeyCase{U'9', '.', U'9'}, TKeyCase{U'\b', '.', U'\b'},
                              TKeyCase{U',', '.', U'.'}, TKeyCase{U'.', '.', U'.'}, TKeyCase{U'.', ',', U','},
                              TKeyCase{U',', ',', U','}, TKeyCase{U'a', '.', std::nullopt},
                              TKeyCase{U'-', '.', std::nullopt}, TKeyCase{U'e', '.', std::nullopt},
                              TKeyCase{U' ', '.', std::nullopt}, TKeyCase{U'\t', '.', std::nullopt},
                              TKeyCase{U'\x0663', '.', std::nullopt}, TKeyCase{U'\xff15', '.', std::nullopt},
                              TKeyCase{U'\xe9', '.', std::nullopt}, TKeyCase{U'\x16', '.', std::nullopt},
                              TKeyCase{U'+', '.', std::nullopt}}) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.Typed));
        SetDecimalSeparator(c.Separator);
        EXPECT_EQ(NewOscKeyFilter(c.Typed), c.Taken);
    }
    SetDecimalSeparator('.');
}

}  // namespace
}  // namespace karvon
