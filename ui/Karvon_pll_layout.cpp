// The main window's controls and window properties, as designed at 96 dpi.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <initializer_list>
#include <iterator>

#include "ui/Karvon_pll.h"
#include "ui/app_icon.h"
#include "session/app_title.h"
#include "ui/drop_down_style.h"
#include "ui/enter_presses.h"
#include "ui/family_picture.h"
#include "ui/help_glyph.h"
#include "ui/place.h"
#include "ui/window_colors.h"
#include "ui/window_font.h"
#include "ui/window_palette.h"

namespace karvon {

namespace {

using layout::TitleFontHeight;
using layout::WindowFontHeight;
// The area inside the frame, which is what resize() takes.
constexpr QSize MainClientSize{layout::MainFormClientSize.Width, layout::MainFormClientSize.Height};
// The outer limits are met with the designed frame of 4-pixel borders and a
// 19-pixel caption: Qt limits the client area.
constexpr int FrameWidth = 8;
// Top and bottom borders of 4 pixels each plus the 19-pixel caption: 4 + 4 + 19 = 27. The width
// above is the two side borders, 4 + 4 = 8.
constexpr int FrameHeight = 27;
constexpr QPoint DesignedPosition{layout::MainFormLeft, layout::MainFormTop};

// Captions are read as Latin-1, one byte to a character, so a UTF-8 caption with letters beyond
// ASCII would show wrongly. QLabel centres its text vertically unless told otherwise, hence the
// explicit top alignment.
QLabel* MakeLabel(QWidget* parent, const layout::TControlPlace& place) {
    auto* label = Place(new QLabel(QString::fromLatin1(place.Caption), parent), place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Controls made with this box as parent are placed relative to its corner, not the window's.
QGroupBox* MakeGroupBox(QWidget* parent, const layout::TControlPlace& place) {
    return Place(new QGroupBox(QString::fromLatin1(place.Caption), parent), place);
}

QComboBox* MakePickList(QWidget* parent, const layout::TControlPlace& place) {
    auto* list = Place(new QComboBox(parent), place);
    list->setEditable(false);
    list->setInsertPolicy(QComboBox::InsertAtBottom);
    // Over the application's own style, not the desktop's, which a bare proxy would take;
    // the list owns it, so that it outlives the list's own clean-up.
    auto* dropDownStyle = new TDropDownStyle(QApplication::style()->name());
    dropDownStyle->setParent(list);
    list->setStyle(dropDownStyle);
    list->setMaxVisibleItems(DropDownRows);
    // The pop-up was made under Fusion's hint, which turns its scroll bar off.
    list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

// Builds a box that only the program fills. Being disabled, it can be neither focused nor selected
// from, which is why the window has its own copy command.
QLineEdit* MakeResultBox(QWidget* parent, const layout::TControlPlace& place) {
    auto* box = Place(new QLineEdit(parent), place);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setEnabled(false);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, FdivNormalColor);
    // The box stays disabled, so this is the text colour that shows; without it the style's dimmed
    // colour would be used. SetFdivColor later changes the same two entries for the FDIV box.
    palette.setColor(QPalette::Disabled, QPalette::Text, ResultTextColor);
    box->setPalette(palette);
    return box;
}

// As the designed auto-sized captions: never narrower than their text.
void WidenToText(QWidget* control) {
    // The hint depends on the font and caption, so both must be final before this call. A control
    // 50 pixels wide with a hint of 60 grows to 60, to the right; with a hint of 40 it stays at
    // 50.
    const int needed = control->sizeHint().width();
    if (needed > control->width())
        control->resize(needed, control->height());
}

// The designed 13-pixel title is wider than its box, and than the window:
// the face shrinks until the whole text shows.
QFont FittingFont(const QString& text, int pixelHeight, int width) {
    // The font must be sized in pixels: one sized in points reports a pixel size of -1, and the
    // loop would end at once.
    QFont font = WindowFont(pixelHeight);
    // Goes down one pixel at a time, 13, 12, 11 and so on, measuring the text anew at each size.
    // It stops at 1 pixel even if the text is still too wide.
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// The label stays empty until DrawFamilyPictures gives it a pixmap.
QLabel* MakePicture(QWidget* parent, const layout::TControlPlace& place) {
    auto* image = Place(new QLabel(parent), place);
    // Unscaled from the top-left corner: the picture is larger than its area and is cut.
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return image;
}

// What a screen reader announces for a control, and the caption that names it on screen.
void Describe(QWidget* control, const char* name, const char* description, QLabel* caption = nullptr) {
    // Set for every described control, since an edit box or picture has no text of its own to
    // serve as its name.
    control->setAccessibleName(QString::fromLatin1(name));
    control->setAccessibleDescription(QString::fromLatin1(description));
    // The buddy link ties the caption to the control for assistive tools. A label has one buddy,
    // so a caption passed for two controls would keep only the last.
    if (caption)
        caption->setBuddy(control);
}

}  // namespace

// Parents are made before their children. Siblings stack in the order they are made, so a control
// parented to the window stays above an overlapping group box only if it is created after that
// box.
void TMainForm::CreateControls() {
    Label17 = MakeLabel(this, layout::Label17);
    GroupBox2 = MakeGroupBox(this, layout::GroupBox2);
    Label1 = MakeLabel(GroupBox2, layout::Label1);
    Label2 = MakeLabel(GroupBox2, layout::Label2);
    Label6 = MakeLabel(GroupBox2, layout::Label6);
    Label7 = MakeLabel(GroupBox2, layout::Label7);
    NewOscButton = Place(new QPushButton(Caption(layout::NewOscButton), GroupBox2), layout::NewOscButton);
    GroupBox1 = MakeGroupBox(this, layout::GroupBox1);
    Label3 = MakeLabel(GroupBox1, layout::Label3);
    Label4 = MakeLabel(GroupBox1, layout::Label4);
    Label5 = MakeLabel(GroupBox1, layout::Label5);
    Label8 = MakeLabel(GroupBox1, layout::Label8);
    Label9 = MakeLabel(GroupBox1, layout::Label9);
    Label10 = MakeLabel(GroupBox1, layout::Label10);
    // Parented to the window although their captions belong to GroupBox2, so their places are in
    // window coordinates.
    CBoxCrystals = MakePickList(this, layout::CBoxCrystals);
    CBoxBus = MakePickList(this, layout::CBoxBus);
    SynEdit = MakeResultBox(this, layout::SynEdit);
    RefEdit = MakeResultBox(this, layout::RefEdit);
    PostEdit = MakeResultBox(this, layout::PostEdit);
    GroupBox3 = MakeGroupBox(this, layout::GroupBox3);
    Label11 = MakeLabel(GroupBox3, layout::Label11);
    Label12 = MakeLabel(GroupBox3, layout::Label12);
    Label15 = MakeLabel(GroupBox3, layout::Label15);
    Label14 = MakeLabel(GroupBox3, layout::Label14);
    Label20 = MakeLabel(GroupBox3, layout::Label20);
    Label21 = MakeLabel(GroupBox3, layout::Label21);
    Label13 = MakeLabel(GroupBox3, layout::Label13);
    Label16 = MakeLabel(GroupBox3, layout::Label16);
    LockTimeEdit = MakeResultBox(GroupBox3, layout::LockTimeEdit);
    FvcoEdit = MakeResultBox(GroupBox3, layout::FvcoEdit);
    FrefEdit = MakeResultBox(GroupBox3, layout::FrefEdit);
    GroupBox4 = MakeGroupBox(this, layout::GroupBox4);
    ImageKarvon = MakePicture(GroupBox4, layout::ImageKarvon);
    ImageDorna = MakePicture(GroupBox4, layout::ImageDorna);
    // Agrees with the Karvon button being checked below, so exactly one picture is visible before
    // the model's family is drawn.
    ImageDorna->hide();
    // Needs both picture labels, so it cannot move above their creation.
    DrawFamilyPictures();
    // Both radio buttons must keep the same parent: Qt makes them exclude each other only among
    // siblings.
    RadioButtonKarvon =
        Place(new QRadioButton(Caption(layout::RadioButtonKarvon), this), layout::RadioButtonKarvon);
    RadioButtonKarvon->setChecked(true);
    RadioButtonDorna = Place(new QRadioButton(Caption(layout::RadioButtonDorna), this), layout::RadioButtonDorna);
    BitBtn1 = Place(new QPushButton(HelpGlyph(), Caption(layout::AboutButton), this), layout::AboutButton);
    BitBtn1->setAutoDefault(false);
    FdivEdit = MakeResultBox(this, layout::FdivEdit);
    IntegerCheckBox =
        Place(new QCheckBox(Caption(layout::IntegerCheckBox), this), layout::IntegerCheckBox);
    IntegerCheckBox->setChecked(true);

    // Outside a QDialog a push button is not auto-default, so by default Qt does not turn Enter
    // into a click on it.
    PressOnEnter(NewOscButton);
    PressOnEnter(BitBtn1);
    // Uses the controls and their caption labels as buddies, so it must come after all of them are
    // made.
    DescribeControls();

    // The title keeps its placed width and its font gives way, so Label17 is left out of the
    // widening loop below. Measured after placing, when the label has its final width.
    Label17->setFont(FittingFont(Label17->text(), TitleFontHeight, Label17->contentsRect().width()));
    QPalette titlePalette = Label17->palette();
    titlePalette.setColor(QPalette::WindowText, Navy);
    Label17->setPalette(titlePalette);
    // Runs after the window font has been inherited by these controls; widening earlier would
    // measure another face. A new captioned label or button of this kind belongs in the list too.
    for (QWidget* captioned : std::initializer_list<QWidget*>{
             Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12,
             Label13, Label14, Label15, Label16, Label20, Label21, RadioButtonKarvon, RadioButtonDorna,
             IntegerCheckBox})
        WidenToText(captioned);

    // The result boxes never take the focus, so only these take part in the tab order.
    QWidget* const tabOrder[] = {CBoxCrystals,     CBoxBus, NewOscButton,   RadioButtonKarvon,
                                 RadioButtonDorna, BitBtn1, IntegerCheckBox};
    // Links neighbours in pairs from the front, first to second, then second to third: seven
    // controls give six calls. Qt needs the pairs in this order, as each call moves its second
    // widget to just after the first.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The window is not shown yet; Qt remembers this and gives the list the focus when the window
    // becomes active.
    CBoxCrystals->setFocus();
}

// Edit boxes and pick lists are tied to the label beside them. Buttons, radio buttons and the
// check box carry their own text, and the pictures have no caption, so those pass none.
void TMainForm::DescribeControls() {
    Describe(CBoxCrystals, "Oscillator", "Oscillator frequency, MHz", Label1);
    Describe(CBoxBus, "Bus frequency", "Bus frequency, MHz", Label2);
    Describe(SynEdit, "SYNR", "SYNR register, hexadecimal", Label3);
    Describe(RefEdit, "REFDV", "REFDV register, hexadecimal", Label4);
    Describe(PostEdit, "POSTDIV", "POSTDIV register, hexadecimal", Label5);
    Describe(FvcoEdit, "VCO frequency", "VCO frequency, MHz", Label11);
    Describe(FrefEdit, "REFCLK frequency", "Reference clock frequency, MHz", Label20);
    Describe(LockTimeEdit, "Max lock time", "Maximum PLL lock time, microseconds", Label12);
    Describe(FdivEdit, "FDIV", "FDIV flash clock divider register, hexadecimal", Label13);
    Describe(NewOscButton, "Add New Osc", "Add an oscillator frequency of your own, listed from the next start");
    Describe(BitBtn1, "About", "Version and contact");
    Describe(RadioButtonKarvon, "Karvon (Lumara, Tolvi)", "Karvon family");
    Describe(RadioButtonDorna, "Dorna (Quessa)", "Dorna family");
    Describe(IntegerCheckBox, "Integer osc. only", "List whole-MHz oscillators only");
    Describe(ImageKarvon, "Karvon chip", "Picture of the Karvon family");
    Describe(ImageDorna, "Dorna chip", "Picture of the Dorna family");
}

// Drawn for the screen's pixel density, so that they are sharp at scale factors above 1.
void TMainForm::DrawFamilyPictures() {
    // Read anew on each call, because the window may have moved to another screen: at a scale of
    // 150% it is 1.5.
    const qreal density = devicePixelRatioF();
    ImageKarvon->setPixmap(KarvonPicture(density));
    // The hidden picture is redrawn as well, so a change of family only has to switch visibility.
    ImageDorna->setPixmap(DornaPicture(density));
}

// Must run before the controls are created, since they inherit the font and palette set here.
void TMainForm::ApplyWindowProperties() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(layout::MainFormCaption));
    // Replaces all flags at once. With CustomizeWindowHint only the listed parts of the title bar
    // are asked for, so there is no maximize button. Changing flags hides a visible window, so
    // this belongs before the first show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ApplicationIcon());
    // The taskbar entry shows the application title, not the caption.
    setWindowIconText(QString::fromLatin1(ApplicationTitle));
    setFont(WindowFont(WindowFontHeight));
    setPalette(WindowPalette());
    setAutoFillBackground(true);

    resize(MainClientSize);
    // Minimum and maximum use the same width, so the user can change only the height. An outer
    // width of 400, for example, would give a client width of 400 - 8 = 392.
    setMinimumSize(layout::MainFormOuterWidth - FrameWidth, layout::MainFormOuterMinHeight - FrameHeight);
    setMaximumSize(layout::MainFormOuterWidth - FrameWidth, layout::MainFormOuterMaxHeight - FrameHeight);
    // Unlike resize(), move() counts from the outer corner of the frame.
    move(DesignedPosition);
}

}  // namespace karvon
