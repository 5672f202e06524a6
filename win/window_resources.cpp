/*
 * Makes the GDI fonts, brushes and bitmaps the windows draw with, sized for a given pixel density.
 * Fonts and brushes are held by TGdiObject, while TFamilyPictures loads and deletes its bitmaps
 * itself. To draw a picture, Draw lets Pick choose the bitmap for the density and then copies or
 * stretches it to the scaled size.
 */
#include "win/window_resources.h"

#include "win/resource_ids.h"

namespace karvon::win {

namespace {

constexpr int Densities[] = {100, 150, 200};  // percent of 96 dpi

}  // namespace

// The caller owns the returned font and must delete it.
HFONT MakeWindowFont(const TDpiScale& scale, int designedHeight) {
    // A negative height asks for the character height, as designed.
    return CreateFontW(-scale(designedHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       L"Tahoma");
}

int TextWidth(HFONT font, const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The font is taken out of the context again, since a font still selected there must not be
    // deleted.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

void TWindowFonts::Make(const TDpiScale& scale, const std::wstring& title, int titleWidth) {
    Window = TGdiObject<HFONT>(MakeWindowFont(scale, layout::WindowFontHeight));
    // Each try replaces the previous font, which the assignment deletes. If 13 and 12 are too wide
    // and 11 fits, 11 stays; if none fits, the last one tried, height 2, is kept.
    for (int height = layout::TitleFontHeight; height > 1; --height) {
        Title = TGdiObject<HFONT>(MakeWindowFont(scale, height));
        if (TextWidth(Title.Get(), title) <= titleWidth)
            break;
    }
}

COLORREF ColorOf(layout::TColor color) {
    return RGB(color.Red, color.Green, color.Blue);
}

TWindowBrushes::TWindowBrushes()
    : Window(CreateSolidBrush(ColorOf(layout::SkyBlue))),
      FdivNormal(CreateSolidBrush(ColorOf(layout::FdivNormalColor))),
      FdivWarning(CreateSolidBrush(ColorOf(layout::FdivWarningColor))) {}

TFamilyPictures::TFamilyPictures(HINSTANCE instance) {
    const int karvonIds[] = {KARVON_PICTURE_100_ID, KARVON_PICTURE_150_ID, KARVON_PICTURE_200_ID};
    const int dornaIds[] = {DORNA_PICTURE_100_ID, DORNA_PICTURE_150_ID, DORNA_PICTURE_200_ID};
    for (int i = 0; i < 3; ++i) {
        // The zero sizes keep the resource's own size. A picture that fails to load stays null,
        // and Draw then paints nothing.
        m_karvon[i] = static_cast<HBITMAP>(
            LoadImageW(instance, MAKEINTRESOURCEW(karvonIds[i]), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        m_dorna[i] = static_cast<HBITMAP>(
            LoadImageW(instance, MAKEINTRESOURCEW(dornaIds[i]), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
}

TFamilyPictures::~TFamilyPictures() {
    for (int i = 0; i < 3; ++i) {
        DeleteObject(m_karvon[i]);
        DeleteObject(m_dorna[i]);
    }
}

// Takes the first density that is at least the wanted one. With a DesignDpi of 96, 120 dpi asks
// for 12000: 100 gives 9600, too little, and 150 gives 14400, so 150 is chosen. Beyond 200 percent
// the largest is used and enlarged.
HBITMAP TFamilyPictures::Pick(bool karvon, int dpi, int& density) const {
    int chosen = 2;
    for (int i = 0; i < 3; ++i)
        if (Densities[i] * DesignDpi >= dpi * 100) {
            chosen = i;
            break;
        }
    density = Densities[chosen];
    return karvon ? m_karvon[chosen] : m_dorna[chosen];
}

void TFamilyPictures::Draw(HDC dc, const RECT& area, bool karvon, const TDpiScale& scale) const {
    int density = 0;
    HBITMAP picture = Pick(karvon, scale.Dpi, density);
    if (!picture)
        return;
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    // Saves the caller's clipping, stretch mode and brush origin, which are changed below and come
    // back with RestoreDC.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    const int width = scale(layout::FamilyPictureSize.Width);
    const int height = scale(layout::FamilyPictureSize.Height);
    if (width == info.bmWidth && height == info.bmHeight) {
        BitBlt(dc, area.left, area.top, width, height, source, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc, HALFTONE);
        // HALFTONE mode requires the brush origin to be set again after it is selected.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, area.left, area.top, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    RestoreDC(dc, saved);
    // The bitmap must leave this context, or it could not be selected into another one or deleted
    // later.
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace karvon::win
