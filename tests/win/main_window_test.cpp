// The main window under wine: each user action, sent as the controls send
// it, and what the window shows afterwards, read back from the controls.
// The fixture brings windows.h, which the other Windows headers build on.
#include "tests/win/window_fixture.h"

#include <commctrl.h>

#include "catalogue/crystal_list.h"
#include "core/decimal_separator.h"
#include "core/messages.h"
#include "core/oscillator_choice.h"
#include "core/register_fragment.h"
#include "layout/form_layout.h"
#include "session/window_texts.h"
#include "win/clipboard_text.h"
#include "win/control_ids.h"
#include "win/dpi_scale.h"
#include "win/wide_text.h"
#include "win/window_resources.h"

namespace karvon::win {
namespace {

using Results = std::vector<std::string>;
// One empty text for each of the seven boxes that ResultTexts reads, so a window with no results,
// whether just started or emptied by a switch, compares equal to it.
const Results NoResults(7, "");
const COLORREF White = ColorOf(layout::FdivNormalColor);
const COLORREF Red = ColorOf(layout::FdivWarningColor);

// The oscillator list the catalogue gives for a family and filter.
std::vector<std::string> CatalogueList(const TFamilyProfile& profile, bool wholeMhz, const TUserOscStore& user) {
    // The list is built in a state of its own, so that asking for the expected texts leaves the
    // window's m_state as it was.
    TCalculatorState state;
    InstallProfile(state, profile);
    state.IntegerOscOnly = wholeMhz ? 1 : 0;
    return FillCrystalList(state, user);
}

std::vector<std::string> AdvisoriesOf(TMcuFamily family, float fosc) {
    std::vector<std::string> texts;
    for (std::string_view message : ChoiceAdvisories(family, fosc).Messages())
        texts.emplace_back(message);
    return texts;
}

TEST_F(WindowTest, StartsAsDesigned) {
    HWND window = m_main->Handle();
    EXPECT_EQ(TextOf(window), Wide(layout::MainFormCaption));
    // The layout's sizes are scaled to the window's own density before they are compared, so the
    // test does not depend on the DPI it runs at.
    const TDpiScale scale{static_cast<int>(GetDpiForWindow(window))};
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, scale(layout::MainFormClientSize.Width));
    EXPECT_EQ(client.bottom, scale(layout::MainFormClientSize.Height));
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZEBOX) << "maximising is offered";
    // The designed face, not a stand-in.
    HDC dc = GetDC(window);
    // GetTextFaceW and GetTextMetricsW report on the font realised in a device context, so the
    // button's font is selected into one. A font that Windows had put in place of a missing Tahoma
    // would show its own name here.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Control(NewOscButtonId), WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    EXPECT_STREQ(face, L"Tahoma");
    // The height without the internal leading is the character height, which is what a font asked
    // for by a negative height is matched on.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, scale(layout::WindowFontHeight));

    EXPECT_EQ(ListTexts(CBoxCrystalsId), CatalogueList(KarvonProfile, true, m_userOscillators));
    EXPECT_EQ(ChosenIndex(CBoxCrystalsId), -1);
    EXPECT_TRUE(ListTexts(CBoxBusId).empty());
    EXPECT_EQ(ResultTexts(), NoResults);
    EXPECT_EQ(FdivBackground(), White);
    EXPECT_TRUE(Checked(RadioButtonKarvonId));
    EXPECT_FALSE(Checked(RadioButtonDornaId));
    EXPECT_TRUE(Checked(IntegerCheckBoxId));
    EXPECT_TRUE(IsWindowVisible(Control(ImageKarvonId)));
    EXPECT_FALSE(IsWindowVisible(Control(ImageDornaId)));
    for (int id : {SynEditId, RefEditId, PostEditId, FvcoEditId, FrefEditId, LockTimeEditId, FdivEditId})
        EXPECT_FALSE(IsWindowEnabled(Control(id))) << "result box " << id << " takes input";
    // The dialog exists from the start, hidden and disabled; the button only opens it.
    EXPECT_FALSE(IsWindowEnabled(m_dialog->Handle()));
    EXPECT_FALSE(IsWindowVisible(m_dialog->Handle()));
    EXPECT_TRUE(m_messages.Told.empty());
}

// The designed places at the window's density: each control inside the
// client area, the drop-down lists open 8 rows.
TEST_F(WindowTest, ControlsStandAtTheirDesignedPlaces) {
    const TDpiScale scale{static_cast<int>(GetDpiForWindow(m_main->Handle()))};
    const std::pair<int, const layout::TControlPlace*> placed[] = {
        {CBoxCrystalsId, &layout::CBoxCrystals}, {SynEditId, &layout::SynEdit},   {FvcoEditId, &layout::FvcoEdit},
        {FdivEditId, &layout::FdivEdit},         {NewOscButtonId, &layout::NewOscButton},
        {AboutButtonId, &layout::AboutButton},   {ImageDornaId, &layout::ImageDorna}};
    for (const auto& [id, place] : placed) {
        RECT rect{};
        GetWindowRect(Control(id), &rect);
        // GetWindowRect answers in screen coordinates, while the places count from the client
        // area's corner. The two points mapped are the rectangle's opposite corners.
        MapWindowPoints(nullptr, m_main->Handle(), reinterpret_cast<POINT*>(&rect), 2);
        const RECT expected = scale.WindowRect(*place);
        EXPECT_EQ(rect.left, expected.left) << place->Name;
        EXPECT_EQ(rect.top, expected.top) << place->Name;
        EXPECT_EQ(rect.right - rect.left, expected.right - expected.left) << place->Name;
    }
    for (int id : {CBoxCrystalsId, CBoxBusId})
        EXPECT_EQ(SendMessageW(Control(id), CB_GETMINVISIBLE, 0, 0), layout::DropDownRows);  // commctrl.h
}

// One run from a fresh window. Oscillator and Bus must be written exactly as the lists show them,
// with four and five decimals, since Pick looks for the whole text. Shown holds the seven results
// in the order of ResultTexts, and Warning says whether the FDIV box turns red.
struct TPickCase {
    const char* Name;
    bool Dorna;
    bool WholeMhz;
    const char* Oscillator;
    const char* Bus;
    Results Shown;
    bool Warning;
};

const TPickCase PickCases[] = {
    {"typical run", false, true, "16.0000", "40.00000", {"0x44", "0x81", "0x00", "80.00", "8.00", "182.00", "0x0F"},
     false},
    {"no FDIV fits", false, false, "2.2000", "1.00000", {"0x09", "0x40", "0x0B", "44.00", "2.20", "266.36", "0x02"},
     true},
    {"below 1 MHz", false, true, "16.0000", "0.50000", {"0x00", "0xC0", "0x10", "32.00", "16.00", "166.00", "N/A"},
     false},
    {"Dorna, highest bus", true, true, "8.0000", "32.00000",
     {"0x43", "0x80", "0x00", "64.00", "8.00", "182.00", "0x1F"}, false},
};

TEST_F(WindowTest, PicksShowTheRegisterValuesAndTheirMessages) {
    for (const TPickCase& pick : PickCases) {
        SCOPED_TRACE(pick.Name);
        // Each case needs a new window: the clicks below count on Karvon being chosen and the
        // whole-MHz filter being on, and a second click on the check box would undo the first.
        Restart();
        if (pick.Dorna)
            Click(RadioButtonDornaId);
        if (!pick.WholeMhz)
            Click(IntegerCheckBoxId);
        // Restart keeps the recorded messages, and the clicks may have added some; after this only
        // the pick's own are compared.
        m_messages.Told.clear();
        Pick(CBoxCrystalsId, pick.Oscillator);
        const TMcuFamily family = pick.Dorna ? TMcuFamily::mfDorna : TMcuFamily::mfKarvon;
        EXPECT_EQ(m_messages.Texts(), AdvisoriesOf(family, m_state->Fosc));
        EXPECT_EQ(ListTexts(CBoxBusId).size(), static_cast<std::size_t>(m_state->BusCount));
        EXPECT_EQ(ChosenIndex(CBoxBusId), -1);
        m_messages.Told.clear();
        Pick(CBoxBusId, pick.Bus);
        EXPECT_EQ(ResultTexts(), pick.Shown);
        // A position in the bus list is also the index in BusTable, so the expected settings start
        // from the table's own value and not from the rounded text.
        const TRegisterSettings settings =
            RegisterSettingsOf(family, m_state->Fosc, m_state->BusTable[ChosenIndex(CBoxBusId)]);
        // A bus without an FDIV value still tells a message, though its box stays white: in the
        // case below 1 MHz the box reads N/A, FdivWarning is empty and the NVM message is expected
        // instead.
        const std::string expected(settings.HasFdiv ? settings.FdivWarning : std::string(NvmBelowOneMhzMessage));
        // An empty text here means that no message is told at all, not that an empty one is.
        EXPECT_EQ(m_messages.Texts(), expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
        EXPECT_EQ(!settings.FdivWarning.empty(), pick.Warning);
        EXPECT_EQ(FdivBackground(), pick.Warning ? Red : White);
    }
}

TEST_F(WindowTest, TypicalRunListsEveryBusFrequency) {
    Pick(CBoxCrystalsId, "16.0000");
    const std::vector<std::string> buses = ListTexts(CBoxBusId);
    ASSERT_EQ(buses.size(), 3748u);
    EXPECT_EQ(buses.front(), "0.50000");
    EXPECT_EQ(buses.back(), "50.00000");
}

// A pick of the entry already chosen changes nothing: the results stay.
TEST_F(WindowTest, PickingTheChosenEntryAgainKeepsTheResults) {
    Pick(CBoxCrystalsId, "16.0000");
    Pick(CBoxBusId, "40.00000");
    m_messages.Told.clear();
    // PickAt sends CBN_SELCHANGE even when the choice has not moved, so the window itself must
    // notice that 16.0000 is already in force. Filling the bus list again would lose the chosen
    // bus and its results.
    Pick(CBoxCrystalsId, "16.0000");
    EXPECT_EQ(ResultTexts()[0], "0x44");
    EXPECT_EQ(ChosenIndex(CBoxBusId), static_cast<int>(SendMessageW(Control(CBoxBusId), CB_FINDSTRINGEXACT,
                                                                    static_cast<WPARAM>(-1),
                                                                    reinterpret_cast<LPARAM>(L"40.00000"))));
    EXPECT_TRUE(m_messages.Told.empty());
}

TEST_F(WindowTest, FamilySwitchEmptiesTheResultsAndRebuildsTheList) {
    // Two clicks turn the filter off and on again, so 2.0000 is picked from the whole-MHz list.
    // The third click turns it off, which brings in 2.2000.
    Click(IntegerCheckBoxId);
    Click(IntegerCheckBoxId);
    Pick(CBoxCrystalsId, "2.0000");
    Click(IntegerCheckBoxId);
    Pick(CBoxCrystalsId, "2.2000");
    Pick(CBoxBusId, "1.00000");
    // The red box is a precondition: without it the check for white after the switch would prove
    // nothing.
    ASSERT_EQ(FdivBackground(), Red);

    Click(RadioButtonDornaId);
    EXPECT_TRUE(Checked(RadioButtonDornaId));
    EXPECT_FALSE(Checked(RadioButtonKarvonId));
    EXPECT_EQ(ListTexts(CBoxCrystalsId), CatalogueList(DornaProfile, false, m_userOscillators));
    EXPECT_EQ(ChosenIndex(CBoxCrystalsId), -1);
    EXPECT_TRUE(ListTexts(CBoxBusId).empty());
    EXPECT_EQ(ResultTexts(), NoResults);
    EXPECT_EQ(FdivBackground(), White);
    EXPECT_FALSE(Checked(IntegerCheckBoxId)) << "the switch changed the filter";
    EXPECT_FALSE(IsWindowVisible(Control(ImageKarvonId)));
    EXPECT_TRUE(IsWindowVisible(Control(ImageDornaId)));

    // The checked button again: nothing changes.
    Pick(CBoxCrystalsId, "8.0000");
    Pick(CBoxBusId, "32.00000");
    // A click on a checked radio button still notifies the window, which must not take it for a
    // switch and empty the results of 8.0000 and 32.00000.
    Click(RadioButtonDornaId);
    EXPECT_EQ(ResultTexts()[0], "0x43");
    EXPECT_NE(ChosenIndex(CBoxCrystalsId), -1);

    Click(RadioButtonKarvonId);
    // The filter has been off since before the first switch, so the full Karvon list is expected
    // and not the one the window started with.
    EXPECT_EQ(ListTexts(CBoxCrystalsId), CatalogueList(KarvonProfile, false, m_userOscillators));
    EXPECT_EQ(ResultTexts(), NoResults);
    EXPECT_TRUE(IsWindowVisible(Control(ImageKarvonId)));
    EXPECT_FALSE(IsWindowVisible(Control(ImageDornaId)));
}

TEST_F(WindowTest, IntegerOnlySwitchesTheListAndEmptiesTheResults) {
    const std::vector<std::string> wholeMhz = ListTexts(CBoxCrystalsId);
    Pick(CBoxCrystalsId, "16.0000");
    Pick(CBoxBusId, "40.00000");
    Click(IntegerCheckBoxId);
    EXPECT_FALSE(Checked(IntegerCheckBoxId));
    EXPECT_EQ(m_state->IntegerOscOnly, 0);
    EXPECT_EQ(ListTexts(CBoxCrystalsId), CatalogueList(KarvonProfile, false, m_userOscillators));
    EXPECT_EQ(ResultTexts(), NoResults);
    EXPECT_TRUE(ListTexts(CBoxBusId).empty());
    Click(IntegerCheckBoxId);
    EXPECT_EQ(ListTexts(CBoxCrystalsId), wholeMhz);
    // The list comes back as it was, but the earlier pick of 16.0000 does not.
    EXPECT_EQ(ChosenIndex(CBoxCrystalsId), -1);
}

TEST_F(WindowTest, AboutShowsTheAboutText) {
    Click(AboutButtonId);
    ASSERT_EQ(m_messages.Told.size(), 1u);
    EXPECT_EQ(m_messages.Told[0].Text, AboutText);
    EXPECT_FALSE(m_messages.Told[0].Error);
}

// Ctrl+C, as the keyboard gives it to the message loop, puts the C header
// fragment of the shown results on the clipboard as Unicode text.
TEST_F(WindowTest, CtrlCCopiesTheHeaderFragment) {
    // A known text goes in first, so that a copy made without results would be seen. The key
    // counts as taken even when there is nothing to copy.
    PutClipboardText(m_main->Handle(), L"before");
    EXPECT_TRUE(PressCtrlC());
    EXPECT_EQ(ClipboardText(m_main->Handle()), L"before") << "copied with no results shown";

    Pick(CBoxCrystalsId, "16.0000");
    Pick(CBoxBusId, "40.00000");
    EXPECT_TRUE(PressCtrlC());
    const TRegisterSettings settings = RegisterSettingsOf(TMcuFamily::mfKarvon, 16.0f, m_state->BusTable[
        SendMessageW(Control(CBoxBusId), CB_GETCURSEL, 0, 0)]);
    EXPECT_EQ(ClipboardText(m_main->Handle()),
              Wide(RegisterFragment(TMcuFamily::mfKarvon, "16.0000", "40.00000", settings)));
}

// An error inside a handler ends that handler only, in the error box.
TEST_F(WindowTest, ErrorInAHandlerIsReportedAndTheWindowGoesOn) {
    SetDecimalSeparator(',');  // the list was written with full stops: its texts no longer read
    Pick(CBoxCrystalsId, "16.0000");
    // The separator is shared by the whole process, so it is put back before the first ASSERT,
    // which would leave the test at once.
    SetDecimalSeparator('.');
    ASSERT_EQ(m_messages.Told.size(), 1u);
    EXPECT_TRUE(m_messages.Told[0].Error);
    EXPECT_EQ(m_messages.Told[0].Text, ErrorBoxText(NotANumberMessage("16.0000")));
    EXPECT_TRUE(ListTexts(CBoxBusId).empty());
}

}  // namespace
}  // namespace karvon::win
