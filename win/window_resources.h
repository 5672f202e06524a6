#pragma once

#include <string>

#include <windows.h>

#include "win/dpi_scale.h"

namespace karvon::win {

// A GDI object released with its owner.
template <typename Handle>
class TGdiObject {
public:
    TGdiObject() = default;
    explicit TGdiObject(Handle handle) : m_handle(handle) {}
    ~TGdiObject() { Reset(); }
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    TGdiObject& operator=(TGdiObject&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = other.m_handle;
            other.m_handle = nullptr;
        }
        return *this;
    }
    Handle Get() const { return m_handle; }
    void Reset() {
        if (m_handle)
            DeleteObject(m_handle);
        m_handle = nullptr;
    }

private:
    Handle m_handle = nullptr;
};

// Tahoma at the designed character heights, for one pixel density.
struct TWindowFonts {
    TGdiObject<HFONT> Window;
    TGdiObject<HFONT> Title;  // the 13-pixel title, made smaller until its text fits its width

    void Make(const TDpiScale& scale, const std::wstring& title, int titleWidth);
};

HFONT MakeWindowFont(const TDpiScale& scale, int designedHeight);
// The width of text in font, in pixels.
int TextWidth(HFONT font, const std::wstring& text);

struct TWindowBrushes {
    TGdiObject<HBRUSH> Window;       // sky blue
    TGdiObject<HBRUSH> FdivNormal;   // white
    TGdiObject<HBRUSH> FdivWarning;  // red

    TWindowBrushes();
};

COLORREF ColorOf(layout::TColor color);

// The two family pictures, drawn at build time for a few densities; the one
// drawn for the density nearest above is used, reduced where it must be.
class TFamilyPictures {
public:
    TFamilyPictures(HINSTANCE instance);
    ~TFamilyPictures();
    // Draws the family's picture unscaled from area's top-left corner, cut at its edges.
    void Draw(HDC dc, const RECT& area, bool karvon, const TDpiScale& scale) const;

private:
    HBITMAP Pick(bool karvon, int dpi, int& density) const;
    HBITMAP m_karvon[3];
    HBITMAP m_dorna[3];
};

}  // namespace karvon::win
