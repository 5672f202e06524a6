// The main window's behaviour, as every front-end shows it: each user action's
// steps, its messages in order and what is on view while each is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/decimal_separator.h"
#include "session/main_window_model.h"

namespace karvon {
namespace {

using TTexts = std::vector<std::string>;
using TResults = std::array<std::string, ResultBoxCount>;

const std::string M1 = "1MHz valid for Dorna Internal Reference (PEI mode) only!\n Use 4-16MHz crystal osc. in PEE mode.";
// In the tests below this comes with Karvon oscillators of 2.2, 2.4576, 3 and 50 MHz, and not with
// 13 or 16 MHz. Texts are compared whole, so the double spaces and line breaks count.
const std::string M2 =
    "NOTE:\nPlease keep the following frequency ranges:\n\nLCP-Pierce: 4 - 16MHz\nFS-Pierce:  2 - 40MHz\n"
    "Ext. clock:  2 - 50MHz(Karvon), 40MHz(Tolvi)";
const std::string NvmNote = "NOTE: NVM Erase/Write operations not possible for fbus < 1Mhz";
const std::string FdivWarning022 =
    "Warning:\nCannot calculate proper FDIV value to fit into the allowed flash clock range for the selected Fosc\n"
    "Specified: (0.8 - 1.05)MHz\nCalculated: 0.73MHz";
const TResults NoResults{};

// What is on view while a message is shown.
struct TSnapshot {
    std::string Message;
    TResults Results;
    bool FdivWarning;
    std::size_t BusItems;
    unsigned Parts;
};

// Drives one model per test and records the view at each message, because several rules here
// concern what is visible while a message box is open, which the state after the action no longer
// tells.
class MainWindowModelTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    // One test changes the process-wide separator to a comma; putting the point back keeps that
    // from reaching tests that run later.
    void TearDown() override { SetDecimalSeparator('.'); }

    // The model is built at the first call, so a test can fill m_user beforehand. The callback
    // reads m_model, which is still null while the constructor runs, so it relies on no message
    // being shown during construction.
    TMainWindowModel& Model() {
        if (!m_model)
            m_model = std::make_unique<TMainWindowModel>(*m_state, m_user, [this](std::string_view text, unsigned parts) {
                Snapshots.push_back({std::string(text), m_model->ResultTexts(), m_model->FdivWarning(),
                                     m_model->BusItems().size(), parts});
            });
        return *m_model;
    }

    // Gives the first match, which matters where the catalogue holds one frequency twice. A
    // missing text fails the test without stopping it, and the -1 then asks the model for a
    // position outside the list.
    int PositionOf(const TTexts& items, const std::string& text) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == text) return static_cast<int>(i);
        ADD_FAILURE() << text << " is not listed";
        return -1;
    }
    TWindowChange PickOscillator(const std::string& text) { return Model().PickOscillator(PositionOf(Model().OscItems(), text)); }
    TWindowChange PickBus(const std::string& text) { return Model().PickBus(PositionOf(Model().BusItems(), text)); }

    // Karvon's catalogue list, 2.2000 with a warning at 1 MHz: results, red FDIV.
    void CalculateWithWarning() {
        // This flips the filter rather than setting it, so the helper needs a model whose filter
        // is still on; 2.2000 is not in the whole-MHz list. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        Model().SwitchIntegerOnly();
        PickOscillator("2.2000");
        PickBus("1.00000");
        ASSERT_TRUE(Model().FdivWarning());
    }

    // No oscillator chosen, nothing in the bus list, every result box empty and white.
    void ExpectResultsEmptied() {
        EXPECT_EQ(Model().ChosenOsc(), -1);
        ExpectNoResults();
        EXPECT_TRUE(Model().BusItems().empty());
    }

    // Apart from ExpectResultsEmptied because after an oscillator pick there is a chosen
    // oscillator and a filled bus list, but still no results.
    void ExpectNoResults() {
        EXPECT_EQ(Model().ChosenBus(), -1);
        EXPECT_EQ(Model().ResultTexts(), NoResults);
        EXPECT_FALSE(Model().FdivWarning());
        EXPECT_FALSE(Model().ResultsOnView());
    }

    TUserOscStore m_user;
    std::unique_ptr<TCalculatorState> m_state = std::make_unique<TCalculatorState>();
    // Declared after the user values and the state it is built on, so it is destroyed before them.
    std::unique_ptr<TMainWindowModel> m_model;
    std::vector<TSnapshot> Snapshots;
};

TEST_F(MainWindowModelTest, StartsWithKarvonsWholeMegahertzListAndNothingChosen) {
    EXPECT_EQ(Model().Family(), mfKarvon);
    EXPECT_TRUE(Model().IntegerOnly());
    // Each whole number from 2 to 50 once: 50 - 2 + 1 = 49.
    ASSERT_EQ(Model().OscItems().size(), 49u);
    EXPECT_EQ(Model().OscItems().front(), "2.0000");
    EXPECT_EQ(Model().OscItems().back(), "50.0000");
    ExpectResultsEmptied();
}

TEST_F(MainWindowModelTest, TypicalRun) {
    const TWindowChange osc = PickOscillator("16.0000");
    // The whole mask is compared: a pick reports the results and the warning as changed even when
    // they were empty before, and it must not report the oscillator list or the family.
    EXPECT_EQ(osc.Parts, unsigned{wpOscChoice | wpBusList | wpBusChoice | wpResults | wpFdivWarning});
    ASSERT_EQ(Model().BusItems().size(), 3748u);
    EXPECT_EQ(Model().BusItems().front(), "0.50000");
    EXPECT_EQ(Model().BusItems().back(), "50.00000");
    EXPECT_EQ(Model().ChosenBus(), -1);
    const TWindowChange bus = PickBus("40.00000");
    // The texts stand in TResultBox order, the first being rbSyn and the last rbFdiv. The 80.00 is
    // twice the 40 MHz bus picked, and 8.00 is half the 16 MHz oscillator.
    EXPECT_EQ(Model().ResultTexts(), (TResults{"0x44", "0x81", "0x00", "80.00", "8.00", "182.00", "0x0F"}));
    EXPECT_FALSE(Model().FdivWarning());
    EXPECT_TRUE(osc.Messages.empty() && bus.Messages.empty() && osc.Error.empty() && bus.Error.empty());
    EXPECT_TRUE(Model().ResultsOnView());
}

struct TPickCase {
    const char* Name;
    TMcuFamily Family;
    bool WholeMhz;
    std::string Osc, Bus;
    TResults Results;
    TTexts Messages;  // the oscillator's, then the bus's
    bool FdivWarning;
};

class PickResultsTest : public MainWindowModelTest, public ::testing::WithParamInterface<TPickCase> {};

TEST_P(PickResultsTest, ShowsTheResultsAndMessagesInOrder) {
    const TPickCase& c = GetParam();
    // The order matters: a family switch or a filter switch rebuilds the oscillator list and drops
    // the choice, so both come before the picks. Each case gets a new fixture and so starts with
    // Karvon and the filter on.
    Model().PickFamily(c.Family);
    if (!c.WholeMhz) Model().SwitchIntegerOnly();
    TTexts messages = PickOscillator(c.Osc).Messages;
    for (const std::string& message : PickBus(c.Bus).Messages) messages.push_back(message);
    EXPECT_EQ(Model().ResultTexts(), c.Results);
    EXPECT_EQ(messages, c.Messages);
    EXPECT_EQ(Model().FdivWarning(), c.FdivWarning);
}

// The cases cover both families, each advisory and both sides of the 1 MHz limit: a bus of exactly
// 1 MHz gets a number and no note, 0.5 MHz gets "N/A" and the note. In the numbers here FDIV
// follows the oscillator for Karvon, as 50 MHz gives 0x2F and 50 / 48 = 1.04 MHz, and the bus for
// Dorna, as a 32 MHz bus gives 0x1F and 32 / 32 = 1 MHz. The case names become part of the test
// names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Picks, PickResultsTest,
    ::testing::Values(
        TPickCase{"Karvon16Below1Mhz", mfKarvon, true, "16.0000", "0.50000",
                  {"0x00", "0xC0", "0x10", "32.00", "16.00", "166.00", "N/A"}, {NvmNote}, false},
        TPickCase{"Karvon13BusExactly1Mhz", mfKarvon, true, "13.0000", "1.00000",
                  {"0x41", "0xC0", "0x0D", "52.00", "13.00", "169.69", "0x0C"}, {}, false},
        TPickCase{"Karvon3", mfKarvon, true, "3.0000", "24.00000",
                  {"0x07", "0x40", "0x00", "48.00", "3.00", "235.33", "0x02"}, {M2}, false},
        TPickCase{"Karvon50", mfKarvon, true, "50.0000", "50.00000",
                  {"0xC1", "0xC1", "0x00", "100.00", "25.00", "160.24", "0x2F"}, {M2}, false},
        TPickCase{"Karvon2p2NoFdivFits", mfKarvon, false, "2.2000", "1.00000",
                  {"0x09", "0x40", "0x0B", "44.00", "2.20", "266.36", "0x02"}, {M2, FdivWarning022}, true},
        TPickCase{"DornaInternalReference", mfDorna, true, "1.0000", "1.00000",
                  {"0x0F", "0x00", "0x0F", "32.00", "1.00", "406.00", "0x00"}, {M1}, false},
        TPickCase{"Dorna8HighestBus", mfDorna, true, "8.0000", "32.00000",
                  {"0x43", "0x80", "0x00", "64.00", "8.00", "182.00", "0x1F"}, {}, false},
        TPickCase{"Dorna8Below1Mhz", mfDorna, true, "8.0000", "0.50000",
                  {"0x01", "0x80", "0x1F", "32.00", "8.00", "182.00", "N/A"}, {NvmNote}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The advisories come with the oscillator choice, everything emptied and the bus list not yet filled.
TEST_F(MainWindowModelTest, AdvisoriesAreShownBeforeTheBusListFills) {
    // Results and a red box have to be there first, or finding them emptied would show nothing.
    // Their own messages are then dropped, so that the next snapshot is the first.
    CalculateWithWarning();
    Snapshots.clear();
    PickOscillator("2.4576");
    ASSERT_EQ(Snapshots.size(), 1u);
    EXPECT_EQ(Snapshots[0].Message, M2);
    EXPECT_EQ(Snapshots[0].BusItems, 0u);
    EXPECT_EQ(Snapshots[0].Results, NoResults);
    EXPECT_FALSE(Snapshots[0].FdivWarning);
    // The emptied parts are announced together with the message, so a front-end can redraw them
    // before it opens the box.
    EXPECT_EQ(Snapshots[0].Parts & (wpBusList | wpResults | wpFdivWarning),
              unsigned{wpBusList | wpResults | wpFdivWarning});
    // The bus list is filled once the message callback has returned.
    EXPECT_GT(Model().BusItems().size(), 0u);
    ExpectNoResults();
}

// The boxes are written before a message opens; the box turns red only after
// the warning; "N/A" stands before the 1 MHz note, on the colour before.
TEST_F(MainWindowModelTest, BusMessagesOpenOverTheNewResults) {
    Model().SwitchIntegerOnly();
    PickOscillator("2.2000");
    Snapshots.clear();

    PickBus("1.00000");
    ASSERT_EQ(Snapshots.size(), 1u);
    EXPECT_EQ(Snapshots[0].Message, FdivWarning022);
    // Six boxes already hold the new values while FDIV is still empty; its 0x02 and the red come
    // after the message has been closed.
    EXPECT_EQ(Snapshots[0].Results, (TResults{"0x09", "0x40", "0x0B", "44.00", "2.20", "266.36", ""}));
    EXPECT_FALSE(Snapshots[0].FdivWarning);
    EXPECT_EQ(Model().ResultTexts()[rbFdiv], "0x02");
    EXPECT_TRUE(Model().FdivWarning());

    const TWindowChange below = PickBus("0.50000");
    ASSERT_EQ(Snapshots.size(), 2u);
    EXPECT_EQ(Snapshots[1].Message, NvmNote);
    EXPECT_EQ(Snapshots[1].Results[rbFdiv], "N/A");
    EXPECT_EQ(Snapshots[1].Results[rbSyn], "0x09");
    // The red is left over from the pick before. A bus below 1 MHz does not touch the colour, so
    // the change does not report the warning part either.
    EXPECT_TRUE(Snapshots[1].FdivWarning);
    EXPECT_TRUE(Model().FdivWarning());
    EXPECT_FALSE(below.Has(wpFdivWarning));

    PickBus("2.00000");  // 1 MHz or more starts white and warns again
    ASSERT_EQ(Snapshots.size(), 3u);
    EXPECT_EQ(Snapshots[2].Message, FdivWarning022);
    // The white is set before the message and the red after it. The FDIV box still shows the "N/A"
    // of the pick before, as its new value is written only after the warning.
    EXPECT_FALSE(Snapshots[2].FdivWarning);
    EXPECT_EQ(Snapshots[2].Results[rbFdiv], "N/A");
    EXPECT_TRUE(Model().FdivWarning());
}

// A pick of the chosen entry again, in either list, changes nothing and repeats no message.
TEST_F(MainWindowModelTest, PickingTheChosenEntryAgainDoesNothing) {
    struct TCase {
        TMcuFamily Family;
        std::string Osc, Bus;
        bool OscAgain;
    };
    // One model goes through all the cases. The second finds Karvon and 16.0000 still chosen from
    // the first, so only its bus pick changes anything; the third really switches the family.
    for (const TCase& c : {TCase{mfKarvon, "16.0000", "40.00000", true}, TCase{mfKarvon, "16.0000", "0.50000", false},
                           TCase{mfDorna, "1.0000", "1.00000", true}}) {
        SCOPED_TRACE(c.Osc + " " + c.Bus);
        Model().PickFamily(mfKarvon);
        Model().PickFamily(c.Family);
        PickOscillator(c.Osc);
        PickBus(c.Bus);
        const TResults results = Model().ResultTexts();
        const TWindowChange again = c.OscAgain ? Model().PickOscillator(Model().ChosenOsc())
                                               : Model().PickBus(Model().ChosenBus());
        EXPECT_TRUE(again.None());
        EXPECT_EQ(Model().OscItems()[static_cast<std::size_t>(Model().ChosenOsc())], c.Osc);
        EXPECT_EQ(Model().BusItems()[static_cast<std::size_t>(Model().ChosenBus())], c.Bus);
        EXPECT_EQ(Model().ResultTexts(), results);
    }
}

TEST_F(MainWindowModelTest, PositionsOutsideTheListDoNothing) {
    EXPECT_TRUE(Model().PickOscillator(-1).None());
    // The list has 49 entries, positions 0 to 48, so 49 is the first one past the end.
    EXPECT_TRUE(Model().PickOscillator(49).None());
    EXPECT_TRUE(Model().PickBus(0).None());  // the bus list is empty
}

TEST_F(MainWindowModelTest, FamilySwitchEmptiesEverythingAndKeepsTheFilter) {
    CalculateWithWarning();
    const TWindowChange dorna = Model().PickFamily(mfDorna);
    EXPECT_TRUE(dorna.Has(wpFamily) && dorna.Has(wpOscList) && dorna.Has(wpResults) && dorna.Has(wpFdivWarning));
    // The filter switched off under Karvon stays off, so Dorna shows its full catalogue of 103
    // entries and not its whole-MHz list.
    EXPECT_FALSE(dorna.Has(wpIntegerOnly));
    EXPECT_EQ(Model().Family(), mfDorna);
    EXPECT_FALSE(Model().IntegerOnly());
    ASSERT_EQ(Model().OscItems().size(), 103u);
    EXPECT_EQ(Model().OscItems()[0], "1.0000");
    EXPECT_EQ(Model().OscItems()[1], "4.0000");
    ExpectResultsEmptied();
    // Emptying the view does not reset the calculation, so the state alone does not tell whether
    // results are on view.
    EXPECT_EQ(m_state->Fosc, 2.2f);  // the calculator state keeps its values

    Model().PickFamily(mfKarvon);
    EXPECT_EQ(Model().OscItems().size(), 362u);
    ExpectResultsEmptied();
}

TEST_F(MainWindowModelTest, PickingTheFamilyInForceChangesNothing) {
    for (TMcuFamily family : {mfKarvon, mfDorna}) {
        Model().PickFamily(family);
        PickOscillator(family == mfKarvon ? "16.0000" : "8.0000");
        // This is the first entry of the bus list in both families, hence the 0 expected below.
        PickBus("0.50000");
        const TResults results = Model().ResultTexts();
        EXPECT_TRUE(Model().PickFamily(family).None());
        EXPECT_EQ(Model().ResultTexts(), results);
        EXPECT_EQ(Model().ChosenBus(), 0);
    }
}

// Off and on again: the same list as before, with nothing chosen and everything emptied.
TEST_F(MainWindowModelTest, WholeMegahertzFilterRebuildsTheList) {
    struct TCase {
        TMcuFamily Family;
        std::size_t WholeMhz, Catalogue;
    };
    for (const TCase& c : {TCase{mfKarvon, 49, 362}, TCase{mfDorna, 14, 103}}) {
        Model().PickFamily(c.Family);
        const TTexts wholeMhz = Model().OscItems();
        EXPECT_EQ(wholeMhz.size(), c.WholeMhz);
        // Any choice will do; it gives the switch that follows something to empty. The loop ends
        // with the filter on again, which the next family needs, as a family switch keeps the
        // filter.
        Model().PickOscillator(3);
        const TWindowChange off = Model().SwitchIntegerOnly();
        EXPECT_TRUE(off.Has(wpIntegerOnly) && off.Has(wpOscList));
        EXPECT_FALSE(Model().IntegerOnly());
        EXPECT_EQ(Model().OscItems().size(), c.Catalogue);
        Model().PickOscillator(3);
        Model().SwitchIntegerOnly();
        EXPECT_TRUE(Model().IntegerOnly());
        EXPECT_EQ(Model().OscItems(), wholeMhz);
        EXPECT_EQ(Model().Family(), c.Family);
        ExpectResultsEmptied();
    }
}

TEST_F(MainWindowModelTest, UserOscillatorsFollowTheCatalogue) {
    m_user.UserOscTable[0] = 20.5f;
    m_user.UserOscTable[1] = 3.3f;
    m_user.LoadedCount = 2;
    Model().SwitchIntegerOnly();
    const TTexts& karvon = Model().OscItems();
    ASSERT_EQ(karvon.size(), 364u);
    // User values are appended in table order and not sorted in: 362 catalogue entries and two
    // more make 364, with 20.5 ahead of 3.3. LoadedCount says how many table entries count.
    EXPECT_EQ(TTexts(karvon.end() - 3, karvon.end()), (TTexts{"50.0000", "20.5000", "3.3000"}));
}

// The page's import lists the new values at once where the list shows them.
TEST_F(MainWindowModelTest, UserOscillatorsTakenLaterShowInTheCatalogueOnly) {
    TUserOscStore imported;
    imported.UserOscTable[0] = 20.5f;
    imported.LoadedCount = 1;
    PickOscillator("16.0000");
    // With the filter on, the list shows no user values, so taking them leaves the list and the
    // choice alone: 16 MHz stays at position 16 - 2 = 14.
    EXPECT_TRUE(Model().TakeUserOscillators(imported).None());
    EXPECT_EQ(Model().ChosenOsc(), 14);
    Model().SwitchIntegerOnly();
    // Finding 20.5000 shows that the values were kept although the call above reported no change.
    // With the filter off, the next call rebuilds the list and so drops this choice.
    PickOscillator("20.5000");
    imported.UserOscTable[1] = 3.3f;
    imported.LoadedCount = 2;
    EXPECT_TRUE(Model().TakeUserOscillators(imported).Has(wpOscList));
    EXPECT_EQ(Model().OscItems().back(), "3.3000");
    ExpectResultsEmptied();
}

// A separator changed after the list was built: the choice stops at the error
// box, with the results already emptied and the calculator state kept.
TEST_F(MainWindowModelTest, UnreadableOscillatorTextStopsAtTheErrorBox) {
    PickOscillator("16.0000");
    PickBus("40.00000");
    // The items keep the point they were built with, so the lookup still finds "8.0000"; only
    // reading it as a number fails under the comma.
    SetDecimalSeparator(',');
    const TWindowChange change = PickOscillator("8.0000");
    EXPECT_EQ(change.Error, "'8.0000' is not a valid floating point value.");
    EXPECT_TRUE(change.Messages.empty());
    EXPECT_TRUE(Model().BusItems().empty());
    ExpectNoResults();
    // The text is read before the state is written, so the oscillator and bus count of the last
    // good pick remain, although the list on view is empty.
    EXPECT_EQ(m_state->Fosc, 16.0f);
    EXPECT_EQ(m_state->BusCount, 3748);
}

TEST_F(MainWindowModelTest, CopyTakesTheResultsOnViewOnly) {
    EXPECT_FALSE(Model().CopyResults().Clipboard);
    PickOscillator("16.0000");
    // An oscillator alone gives no results, so there is still nothing to copy.
    EXPECT_FALSE(Model().CopyResults().Clipboard);
    PickBus("40.00000");
    const auto copied = Model().CopyResults().Clipboard;
    ASSERT_TRUE(copied);
    EXPECT_NE(copied->find("#define SYNR_VALUE    0x44\n"), std::string::npos);
    EXPECT_NE(copied->find(" * Oscillator:    16.0000 MHz\n"), std::string::npos);
    // The clock lines come only when asked for with true, so the plain copy must not hold any of
    // them.
    EXPECT_EQ(copied->find("CLOCK_HZ"), std::string::npos);
    const auto withClocks = Model().CopyResults(true).Clipboard;
    ASSERT_TRUE(withClocks);
    EXPECT_NE(withClocks->find("#define BUS_CLOCK_HZ"), std::string::npos);
    // The bus item is the target, as in the command line's settings --format c.
    EXPECT_NE(withClocks->find("#define TARGET_CLOCK_HZ  40000000UL\n"), std::string::npos) << *withClocks;
    // The 40 MHz target is met exactly, so the error is zero.
    EXPECT_NE(withClocks->find("#define CLOCK_ERROR_PPB  0L\n"), std::string::npos) << *withClocks;
    Model().PickFamily(mfDorna);
    // The family switch took the results off view, and the copy goes by the view, not by the
    // values the calculator state still holds.
    EXPECT_FALSE(Model().CopyResults().Clipboard);
}

TEST_F(MainWindowModelTest, AddNewOscOpensTheDialogAndLeavesTheWindow) {
    PickOscillator("16.0000");
    const TWindowChange change = Model().AddOscillator();
    // The model only asks for the dialog and the front-end opens it. No part changes, so the
    // choice and its bus list are still there afterwards.
    EXPECT_TRUE(change.OpensNewOscDialog);
    EXPECT_EQ(change.Parts, 0u);
    EXPECT_EQ(Model().BusItems().size(), 3748u);
}

TEST_F(MainWindowModelTest, AboutShowsNineLines) {
    const TWindowChange change = Model().ShowAbout();
    ASSERT_EQ(change.Messages.size(), 1u);
    const std::string& text = change.Messages[0];
    // Eight line breaks separate nine lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    EXPECT_TRUE(text.starts_with("        Karvon vOVU Calculator ver. 1.02\n\nSuitable also for Lumara,Tolvi and Dorna"));
    EXPECT_EQ(change.Parts, 0u);
}

}  // namespace
}  // namespace karvon
