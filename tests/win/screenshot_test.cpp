// The typical run as the screen shows it, for docs/: written where
// KARVON_SCREENSHOT names, as a BMP file, when that is set.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "tests/win/window_fixture.h"
#include "win/control_ids.h"

namespace karvon::win {
namespace {

// Handles waiting messages in 20 rounds with 25 ms between them, at least half a second in all.
// Emptying the queue once would not do, as activation and painting can bring further messages
// after it.
void Settle() {
    MSG msg;
    for (int round = 0; round < 20; ++round) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(25);
    }
}

// The screen's pixels under the window, frame included, as a 24-bit BMP file.
bool WriteScreenArea(const RECT& area, const char* path) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A positive height makes the rows run from the bottom up, the order a BMP file keeps them in,
    // so the bits are written out unchanged.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch; the bits are read directly below, so the copy
    // must be finished first.
    GdiFlush();
    // BMP rows are filled up to a multiple of four bytes: a width of 101 needs 303, and (303 + 3)
    // & ~3 gives 304.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageBytes),
                          0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    info.bmiHeader.biSizeImage = imageBytes;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), imageBytes);
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out.good();
}

TEST_F(WindowTest, ScreenshotOfTheTypicalRun) {
    const char* path = std::getenv("KARVON_SCREENSHOT");
    if (!path)
        GTEST_SKIP() << "KARVON_SCREENSHOT names no file";
    Pick(CBoxCrystalsId, "16.0000");
    Pick(CBoxBusId, "40.00000");
    // The pixels are taken from the screen, so a window lying over this one would be in the
    // picture.
    SetForegroundWindow(m_main->Handle());
    Settle();
    RECT area{};
    GetWindowRect(m_main->Handle(), &area);
    ASSERT_TRUE(WriteScreenArea(area, path));
}

}  // namespace
}  // namespace karvon::win
