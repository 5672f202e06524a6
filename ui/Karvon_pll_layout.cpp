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

constexpr int WindowFontHeight = 11;
constexpr int TitleFontHeight = 13;
constexpr QSize ClientSize{342, 371};
// Outer limits: width 350, height 370 to 420, with the designed frame of
// 4-pixel borders and a 19-pixel caption. Qt limits the client area.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 27;
constexpr int OuterWidth = 350;
constexpr int OuterMinHeight = 370;
constexpr int OuterMaxHeight = 420;
constexpr QPoint DesignedPosition{100, 100};

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* label = Place(new QLabel(QString::fromLatin1(caption), parent), name, geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    return Place(new QGroupBox(QString::fromLatin1(caption), parent), name, geometry);
}

QComboBox* MakePickList(QWidget* parent, const char* name, QRect geometry) {
    auto* list = Place(new QComboBox(parent), name, geometry);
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

QLineEdit* MakeResultBox(QWidget* parent, const char* name, QRect geometry) {
    auto* box = Place(new QLineEdit(parent), name, geometry);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setEnabled(false);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, FdivNormalColor);
    palette.setColor(QPalette::Disabled, QPalette::Text, ResultTextColor);
    box->setPalette(palette);
    return box;
}

// As the designed auto-sized captions: never narrower than their text.
void WidenToText(QWidget* control) {
    const int needed = control->sizeHint().width();
    if (needed > control->width())
        control->resize(needed, control->height());
}

// The designed 13-pixel title is wider than its box, and than the window:
// the face shrinks until the whole text shows.
QFont FittingFont(const QString& text, int pixelHeight, int width) {
    QFont font = WindowFont(pixelHeight);
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QLabel* MakePicture(QWidget* parent, const char* name, QRect geometry) {
    auto* image = Place(new QLabel(parent), name, geometry);
    // Unscaled from the top-left corner: the picture is larger than its area and is cut.
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return image;
}

// What a screen reader announces for a control, and the caption that names it on screen.
void Describe(QWidget* control, const char* name, const char* description, QLabel* caption = nullptr) {
    control->setAccessibleName(QString::fromLatin1(name));
    control->setAccessibleDescription(QString::fromLatin1(description));
    if (caption)
        caption->setBuddy(control);
}

}  // namespace

void TMainForm::CreateControls() {
    Label17 = MakeLabel(this, "Label17", "Karvon (Lumara, Tolvi, Dorna, Quessa) vOVU calculator Beta",
                        {8, 345, 242, 16});
    GroupBox2 = MakeGroupBox(this, "GroupBox2", "Select Frequency", {8, 8, 188, 135});
    Label1 = MakeLabel(GroupBox2, "Label1", "Oscillator", {19, 24, 44, 13});
    Label2 = MakeLabel(GroupBox2, "Label2", "Bus Freq.", {19, 106, 46, 13});
    Label6 = MakeLabel(GroupBox2, "Label6", "MHz", {157, 24, 20, 13});
    Label7 = MakeLabel(GroupBox2, "Label7", "MHz", {157, 106, 20, 13});
    NewOscButton = Place(new QPushButton(QStringLiteral("Add New Osc"), GroupBox2), "NewOscButton", {69, 63, 82, 25});
    GroupBox1 = MakeGroupBox(this, "GroupBox1", "Register settings", {202, 8, 132, 135});
    Label3 = MakeLabel(GroupBox1, "Label3", "SYNR", {27, 24, 26, 13});
    Label4 = MakeLabel(GroupBox1, "Label4", "REFDV", {21, 63, 32, 13});
    Label5 = MakeLabel(GroupBox1, "Label5", "POSTDIV", {10, 105, 43, 13});
    Label8 = MakeLabel(GroupBox1, "Label8", "hex", {106, 24, 18, 13});
    Label9 = MakeLabel(GroupBox1, "Label9", "hex", {106, 63, 18, 13});
    Label10 = MakeLabel(GroupBox1, "Label10", "hex", {106, 105, 18, 13});
    CBoxCrystals = MakePickList(this, "CBoxCrystals", {77, 24, 82, 21});
    CBoxBus = MakePickList(this, "CBoxBus", {75, 110, 84, 21});
    SynEdit = MakeResultBox(this, "SynEdit", {261, 29, 41, 21});
    RefEdit = MakeResultBox(this, "RefEdit", {261, 68, 41, 21});
    PostEdit = MakeResultBox(this, "PostEdit", {261, 110, 41, 21});
    GroupBox3 = MakeGroupBox(this, "GroupBox3", "Statistics", {165, 149, 169, 190});
    Label11 = MakeLabel(GroupBox3, "Label11", "VCO Freq.", {40, 19, 50, 13});
    Label12 = MakeLabel(GroupBox3, "Label12", "Max Lock time", {23, 100, 67, 13});
    Label15 = MakeLabel(GroupBox3, "Label15", "MHz", {143, 19, 20, 13});
    Label14 = MakeLabel(GroupBox3, "Label14", "us", {143, 100, 11, 13});
    Label20 = MakeLabel(GroupBox3, "Label20", "REFCLK Freq.", {24, 59, 66, 13});
    Label21 = MakeLabel(GroupBox3, "Label21", "MHz", {143, 59, 20, 13});
    Label13 = MakeLabel(GroupBox3, "Label13", "FDIV", {67, 140, 23, 13});
    Label16 = MakeLabel(GroupBox3, "Label16", "hex", {143, 140, 18, 13});
    LockTimeEdit = MakeResultBox(GroupBox3, "LockTimeEdit", {96, 100, 41, 21});
    FvcoEdit = MakeResultBox(GroupBox3, "FvcoEdit", {96, 16, 41, 21});
    FrefEdit = MakeResultBox(GroupBox3, "FrefEdit", {96, 57, 41, 21});
    GroupBox4 = MakeGroupBox(this, "GroupBox4", "Select MCU Family", {8, 149, 151, 190});
    ImageKarvon = MakePicture(GroupBox4, "ImageKarvon", {3, 59, 130, 120});
    ImageDorna = MakePicture(GroupBox4, "ImageDorna", {3, 59, 130, 120});
    ImageDorna->hide();
    DrawFamilyPictures();
    RadioButtonKarvon =
        Place(new QRadioButton(QStringLiteral("Karvon (Lumara, Tolvi)"), this), "RadioButtonKarvon", {20, 162, 113, 27});
    RadioButtonKarvon->setChecked(true);
    RadioButtonDorna = Place(new QRadioButton(QStringLiteral("Dorna (Quessa)"), this), "RadioButtonDorna", {20, 185, 113, 17});
    BitBtn1 = Place(new QPushButton(HelpGlyph(), QStringLiteral("About"), this), "BitBtn1", {259, 342, 75, 25});
    BitBtn1->setAutoDefault(false);
    FdivEdit = MakeResultBox(this, "FdivEdit", {261, 289, 41, 21});
    IntegerCheckBox =
        Place(new QCheckBox(QStringLiteral(" Integer osc. only"), this), "IntegerCheckBox", {27, 51, 113, 17});
    IntegerCheckBox->setChecked(true);

    PressOnEnter(NewOscButton);
    PressOnEnter(BitBtn1);
    DescribeControls();

    Label17->setFont(FittingFont(Label17->text(), TitleFontHeight, Label17->contentsRect().width()));
    QPalette titlePalette = Label17->palette();
    titlePalette.setColor(QPalette::WindowText, Navy);
    Label17->setPalette(titlePalette);
    for (QWidget* captioned : std::initializer_list<QWidget*>{
             Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12,
             Label13, Label14, Label15, Label16, Label20, Label21, RadioButtonKarvon, RadioButtonDorna,
             IntegerCheckBox})
        WidenToText(captioned);

    // The result boxes never take the focus, so only these take part in the tab order.
    QWidget* const tabOrder[] = {CBoxCrystals,     CBoxBus, NewOscButton,   RadioButtonKarvon,
                                 RadioButtonDorna, BitBtn1, IntegerCheckBox};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    CBoxCrystals->setFocus();
}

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
    const qreal density = devicePixelRatioF();
    ImageKarvon->setPixmap(FamilyPicture(QStringLiteral("Karvon"), 8, density));
    ImageDorna->setPixmap(FamilyPicture(QStringLiteral("Dorna"), 6, density));
}

void TMainForm::ApplyWindowProperties() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Karvon vOVU Zeda Beta"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ApplicationIcon());
    // The taskbar entry shows the application title, not the caption.
    setWindowIconText(QString::fromLatin1(ApplicationTitle));
    setFont(WindowFont(WindowFontHeight));
    setPalette(WindowPalette());
    setAutoFillBackground(true);

    resize(ClientSize);
    setMinimumSize(OuterWidth - FrameWidth, OuterMinHeight - FrameHeight);
    setMaximumSize(OuterWidth - FrameWidth, OuterMaxHeight - FrameHeight);
    move(DesignedPosition);
}

}  // namespace karvon
