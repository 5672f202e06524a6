/*
 * Constant tables that place the controls of a main window and a dialog, with the sizes, colours
 * and captions that go with them. Each control points to its parent's entry, so a parent has to be
 * declared before its children, and window coordinates come from adding up the offsets along that
 * chain. MainFormPlaces gathers the main window's entries for code that walks them all; the
 * dialog's entries stand alone.
 */
#pragma once

// The two windows as designed, in pixels at 96 dpi: every control's place,
// parent and caption, for each toolkit that draws them (ui/ with Qt, win/ with
// the Windows controls). A control's place is relative to its parent's client
// area; Parent is null for the window itself.

namespace karvon::layout {

// Entries are filled by position, so a new or reordered field shifts the values in every
// initializer below. It owns nothing: the entries below point to string literals and to other
// constants.
struct TControlPlace {
    const char* Name;
    const TControlPlace* Parent;
    int Left, Top, Width, Height;
    const char* Caption;  // empty where the control shows no caption of its own

    // The place in the window's client area, through every parent.
    constexpr int WindowLeft() const { return Left + (Parent ? Parent->WindowLeft() : 0); }
    // Label12 gives 100 + 149 = 249: its own offset plus that of GroupBox3, whose null parent ends
    // the recursion.
    constexpr int WindowTop() const { return Top + (Parent ? Parent->WindowTop() : 0); }
};

struct TSize {
    int Width, Height;
};

// The channels are kept apart, 0 to 255 in the constants below, so that each toolkit can pack them
// in its own order.
struct TColor {
    int Red, Green, Blue;
};

inline constexpr TColor SkyBlue{166, 202, 240};
inline constexpr TColor Navy{0, 0, 128};
inline constexpr TColor FdivNormalColor{255, 255, 255};
inline constexpr TColor FdivWarningColor{255, 0, 0};

inline constexpr int WindowFontHeight = 11;  // pixels, Tahoma
inline constexpr int TitleFontHeight = 13;
// Rows that a drop-down list shows at once.
inline constexpr int DropDownRows = 8;

// The main window.
inline constexpr const char* MainFormCaption = "Karvon vOVU Zeda Beta";
// The outer width of 350 leaves 350 - 342 = 8 pixels for both side borders together, so the two
// widths have to change together.
inline constexpr TSize MainFormClientSize{342, 371};
// Outer size limits: the frame can be dragged in height only.
inline constexpr int MainFormOuterWidth = 350;
// Below the designed client height of 371 even before the frame is taken off, so the window can be
// made shorter than its design.
inline constexpr int MainFormOuterMinHeight = 370;
inline constexpr int MainFormOuterMaxHeight = 420;
inline constexpr int MainFormLeft = 100;
inline constexpr int MainFormTop = 100;

inline constexpr TControlPlace Label17{"Label17", nullptr, 8, 345, 242, 16,
                                       "Karvon (Lumara, Tolvi, Dorna, Quessa) vOVU calculator Beta"};
// Covers 8 to 196 across and 8 to 143 down. CBoxCrystals, CBoxBus and IntegerCheckBox lie in this
// area but belong to the window, so moving the group carries only its labels and NewOscButton
// along; those three need the same shift by hand.
inline constexpr TControlPlace GroupBox2{"GroupBox2", nullptr, 8, 8, 188, 135, "Select Frequency"};
inline constexpr TControlPlace Label1{"Label1", &GroupBox2, 19, 24, 44, 13, "Oscillator"};
inline constexpr TControlPlace Label2{"Label2", &GroupBox2, 19, 106, 46, 13, "Bus Freq."};
inline constexpr TControlPlace Label6{"Label6", &GroupBox2, 157, 24, 20, 13, "MHz"};
inline constexpr TControlPlace Label7{"Label7", &GroupBox2, 157, 106, 20, 13, "MHz"};
inline constexpr TControlPlace NewOscButton{"NewOscButton", &GroupBox2, 69, 63, 82, 25, "Add New Osc"};
// SynEdit, RefEdit and PostEdit lie in this area as children of the window and do not follow when
// the group moves.
inline constexpr TControlPlace GroupBox1{"GroupBox1", nullptr, 202, 8, 132, 135, "Register settings"};
inline constexpr TControlPlace Label3{"Label3", &GroupBox1, 27, 24, 26, 13, "SYNR"};
inline constexpr TControlPlace Label4{"Label4", &GroupBox1, 21, 63, 32, 13, "REFDV"};
inline constexpr TControlPlace Label5{"Label5", &GroupBox1, 10, 105, 43, 13, "POSTDIV"};
inline constexpr TControlPlace Label8{"Label8", &GroupBox1, 106, 24, 18, 13, "hex"};
inline constexpr TControlPlace Label9{"Label9", &GroupBox1, 106, 63, 18, 13, "hex"};
inline constexpr TControlPlace Label10{"Label10", &GroupBox1, 106, 105, 18, 13, "hex"};
// Already in window coordinates, unlike the label beside it: Label1 starts at 8 + 19 = 27 in the
// window.
inline constexpr TControlPlace CBoxCrystals{"CBoxCrystals", nullptr, 77, 24, 82, 21, ""};
inline constexpr TControlPlace CBoxBus{"CBoxBus", nullptr, 75, 110, 84, 21, ""};
inline constexpr TControlPlace SynEdit{"SynEdit", nullptr, 261, 29, 41, 21, ""};
inline constexpr TControlPlace RefEdit{"RefEdit", nullptr, 261, 68, 41, 21, ""};
inline constexpr TControlPlace PostEdit{"PostEdit", nullptr, 261, 110, 41, 21, ""};
inline constexpr TControlPlace GroupBox3{"GroupBox3", nullptr, 165, 149, 169, 190, "Statistics"};
inline constexpr TControlPlace Label11{"Label11", &GroupBox3, 40, 19, 50, 13, "VCO Freq."};
inline constexpr TControlPlace Label12{"Label12", &GroupBox3, 23, 100, 67, 13, "Max Lock time"};
inline constexpr TControlPlace Label15{"Label15", &GroupBox3, 143, 19, 20, 13, "MHz"};
inline constexpr TControlPlace Label14{"Label14", &GroupBox3, 143, 100, 11, 13, "us"};
inline constexpr TControlPlace Label20{"Label20", &GroupBox3, 24, 59, 66, 13, "REFCLK Freq."};
inline constexpr TControlPlace Label21{"Label21", &GroupBox3, 143, 59, 20, 13, "MHz"};
inline constexpr TControlPlace Label13{"Label13", &GroupBox3, 67, 140, 23, 13, "FDIV"};
inline constexpr TControlPlace Label16{"Label16", &GroupBox3, 143, 140, 18, 13, "hex"};
inline constexpr TControlPlace LockTimeEdit{"LockTimeEdit", &GroupBox3, 96, 100, 41, 21, ""};
inline constexpr TControlPlace FvcoEdit{"FvcoEdit", &GroupBox3, 96, 16, 41, 21, ""};
inline constexpr TControlPlace FrefEdit{"FrefEdit", &GroupBox3, 96, 57, 41, 21, ""};
inline constexpr TControlPlace GroupBox4{"GroupBox4", nullptr, 8, 149, 151, 190, "Select MCU Family"};
// Shares its rectangle with ImageDorna, so the two take turns in one spot and have to be moved
// together. A picture of 135 x 127 loses 5 pixels at the right and 7 at the bottom here.
inline constexpr TControlPlace ImageKarvon{"ImageKarvon", &GroupBox4, 3, 59, 130, 120, ""};
inline constexpr TControlPlace ImageDorna{"ImageDorna", &GroupBox4, 3, 59, 130, 120, ""};
inline constexpr TControlPlace RadioButtonKarvon{"RadioButtonKarvon", nullptr, 20, 162, 113, 27,
                                                 "Karvon (Lumara, Tolvi)"};
inline constexpr TControlPlace RadioButtonDorna{"RadioButtonDorna", nullptr, 20, 185, 113, 17, "Dorna (Quessa)"};
// The name differs from the constant and occurs again on the dialog's OkButton, so a name
// identifies a control only within its own window.
inline constexpr TControlPlace AboutButton{"BitBtn1", nullptr, 259, 342, 75, 25, "About"};
// Child of the window, yet in line with GroupBox3's contents: 165 + 96 = 261 is the left edge of
// the other edits there, and 149 + 140 = 289 is the top of Label13.
inline constexpr TControlPlace FdivEdit{"FdivEdit", nullptr, 261, 289, 41, 21, ""};
inline constexpr TControlPlace IntegerCheckBox{"IntegerCheckBox", nullptr, 27, 51, 113, 17, " Integer osc. only"};

// Every control of the main window, in creation order.
inline constexpr const TControlPlace* MainFormPlaces[] = {
    &Label17,      &GroupBox2, &Label1,   &Label2,      &Label6,          &Label7,           &NewOscButton,
    &GroupBox1,    &Label3,    &Label4,   &Label5,      &Label8,          &Label9,           &Label10,
    &CBoxCrystals, &CBoxBus,   &SynEdit,  &RefEdit,     &PostEdit,        &GroupBox3,        &Label11,
    &Label12,      &Label15,   &Label14,  &Label20,     &Label21,         &Label13,          &Label16,
    &LockTimeEdit, &FvcoEdit,  &FrefEdit, &GroupBox4,   &ImageKarvon,     &ImageDorna,       &RadioButtonKarvon,
    &RadioButtonDorna, &AboutButton, &FdivEdit, &IntegerCheckBox};

// The family pictures: larger than their area, drawn unscaled from its top-left corner and cut.
inline constexpr TSize FamilyPictureSize{135, 127};

// The add-oscillator dialog.
inline constexpr const char* NewOscFormCaption = "Add New Oscillator ";
// Places below are relative to this client area; the buttons end at 48 + 25 = 73, which leaves 10
// pixels under them.
inline constexpr TSize NewOscFormClientSize{187, 83};
inline constexpr int NewOscMaxLength = 9;
inline constexpr TControlPlace NewOscLabel{"Label1", nullptr, 129, 11, 20, 13, "MHz"};
inline constexpr TControlPlace NewOscEdit{"NewOscEdit", nullptr, 56, 8, 67, 21, ""};
inline constexpr TControlPlace OkButton{"BitBtn1", nullptr, 8, 48, 75, 25, "OK"};
inline constexpr TControlPlace CancelButton{"BitBtn2", nullptr, 101, 48, 75, 25, "Cancel"};

}  // namespace karvon::layout
