// The random run that the windows' differential tests make: that it reaches
// every outcome it is meant to mix, and that a difference in anything the
// window shows is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../catalogue/temp_directory.h"
#include "action_sequence.h"
#include "catalogue/new_oscillator.h"
#include "core/decimal_separator.h"
#include "core/messages.h"
#include "session/window_texts.h"

namespace karvon::testing_support {
namespace {

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::ranges::find(texts, text) != texts.end();
}

// The outcomes below come from the model; the run has to reach them for the
// windows' tests to hold them to the model.
TEST(ActionSequenceTest, TheDifferentialRunReachesEveryOutcome) {
    // The separator is a process-wide setting that number reading depends on, so it is fixed
    // before any list is built or typed text is read.
    SetDecimalSeparator('.');
    TTempDirectory directory;
    // One file serves twice: it is loaded here as the start-up values, and the model's dialog
    // appends new values to it.
    const std::filesystem::path file = directory.Path / UserOscFileName;
    WriteSavedUserValues(file);
    TUserOscStore loaded;
    LoadUserOscillators(loaded, file);
    ASSERT_EQ(loaded.LoadedCount, static_cast<int>(SavedUserValues.size()));
    TModelWindow model(loaded, file);

    std::vector<std::string> messages;
    int errors = 0, warnings = 0, warningsCleared = 0, copies = 0, unchangedPicks = 0, dorna = 0, catalogueLists = 0;
    TWindowView before = model.View();
    for (const TUserAction& action : RandomActions(DifferentialSeed, DifferentialActionCount)) {
        const TWindowView after = model.Do(action);
        // Where OK leaves the dialog open, the action itself goes on to Cancel. The run stops if
        // it is still open, as the next action starts from the main window.
        ASSERT_FALSE(after.DialogOpen) << Describe(action);
        messages.insert(messages.end(), after.Messages.begin(), after.Messages.end());
        errors += static_cast<int>(after.Errors.size());
        // A bool adds 0 or 1, so these two count the steps at which the box turns red or white
        // again, not the steps it stays so.
        warnings += after.FdivWarning && !before.FdivWarning;
        warningsCleared += before.FdivWarning && !after.FdivWarning;
        copies += after.Clipboard != before.Clipboard;
        const bool pick = action.Kind == TActionKind::PickOscillator || action.Kind == TActionKind::PickBus;
        // Messages and errors belong to one action, while the other fields last. They are taken
        // out before the comparison, so that a pick which left the lists, choices and results
        // alone equals the view before it.
        TWindowView quiet = after;
        quiet.Messages.clear();
        quiet.Errors.clear();
        unchangedPicks += pick && quiet == before && !before.OscItems.empty();
        dorna += after.Family == mfDorna;
        catalogueLists += !after.IntegerOnly;
        before = quiet;
    }
    // The texts are compared whole, and EXPECT lets the loop go on, so one run names each outcome
    // that was missed.
    for (const std::string& outcome : {OutOfRangeMessage(), std::string(InStandardTableMessage),
                                       std::string(InUserTableMessage), std::string(NewOscAddedMessage),
                                       std::string(NvmBelowOneMhzMessage)})
        EXPECT_TRUE(Contains(messages, outcome)) << outcome;
    EXPECT_GT(errors, 0);
    EXPECT_GT(warnings, 0);
    EXPECT_GT(warningsCleared, 0);
    EXPECT_GT(copies, 0);
    EXPECT_GT(unchangedPicks, 0);
    EXPECT_GT(dorna, 0);
    EXPECT_GT(catalogueLists, 0);
}

// A field left out of the comparison would let a window differ unseen.
TEST(ActionSequenceTest, EveryDifferenceIsTold) {
    // Both lists have two entries, and the clipboard and dialog edit hold a text, so that
    // changing, shortening or clearing them below makes a real difference.
    TWindowView shown;
    shown.OscItems = {"4.0000", "8.0000"};
    shown.ChosenOsc = 1;
    shown.BusItems = {"0.50000", "1.00000"};
    shown.ChosenBus = 0;
    shown.Results = {"0x01", "0x81", "0x00", "80.00", "8.00", "182.00", "0x0F"};
    shown.Clipboard = "#define";
    shown.DialogText = "0";
    ASSERT_EQ(FirstDifference(shown, shown), "");

    // Each case pairs the words the answer has to start with and a change to one field. The
    // oscillator list has two: another text at the same length, and a shorter list.
    const std::vector<std::pair<std::string, std::function<void(TWindowView&)>>> changes{
        {"family", [](TWindowView& v) { v.Family = mfDorna; }},
        {"whole-MHz check box", [](TWindowView& v) { v.IntegerOnly = false; }},
        {"oscillator list", [](TWindowView& v) { v.OscItems[1] = "9.0000"; }},
        {"oscillator list", [](TWindowView& v) { v.OscItems.pop_back(); }},
        {"chosen oscillator", [](TWindowView& v) { v.ChosenOsc = 0; }},
        {"bus list", [](TWindowView& v) { v.BusItems[0] = "0.60000"; }},
        {"chosen bus", [](TWindowView& v) { v.ChosenBus = -1; }},
        {"SynEdit", [](TWindowView& v) { v.Results[rbSyn].clear(); }},
        {"FdivEdit", [](TWindowView& v) { v.Results[rbFdiv] = "N/A"; }},
        {"FDIV warning", [](TWindowView& v) { v.FdivWarning = true; }},
        {"messages", [](TWindowView& v) { v.Messages = {"About"}; }},
        {"error boxes", [](TWindowView& v) { v.Errors = {"'1.2.3' is not a valid floating point value."}; }},
        {"clipboard", [](TWindowView& v) { v.Clipboard.clear(); }},
        {"dialog edit", [](TWindowView& v) { v.DialogText = "60"; }},
        {"dialog open", [](TWindowView& v) { v.DialogOpen = true; }},
    };
    for (const auto& [field, change] : changes) {
        TWindowView actual = shown;
        change(actual);
        // With position 0, rfind can match only at the start, so this is a prefix test; the
        // wording after the field's name is left open.
        EXPECT_EQ(FirstDifference(shown, actual).rfind(field, 0), 0u) << field << ": " << FirstDifference(shown, actual);
    }
}

}  // namespace
}  // namespace karvon::testing_support
