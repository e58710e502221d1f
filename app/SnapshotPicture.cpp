/*
 * Composes several windows into one 32-bit bitmap and encodes it as PNG. A first pass over the
 * windows finds the rectangle that encloses them, and a second copies their pixels in list order,
 * so a later window covers an earlier one.
 */
#include "app/SnapshotPicture.h"

#include <algorithm>

#include "platform/base/CRect.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageFileApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WindowPosApi.h"

namespace {

// A 32-bit DIB's pixel holds blue in its low byte.
COLORREF PixelOfColour(COLORREF rgb) { return RGB(GetBValue(rgb), GetGValue(rgb), GetRValue(rgb)); }

}  // namespace

std::optional<std::string> ScreenPicture(const plat::HeadlessBackend& backend, const std::vector<HWND>& windows,
                                         int margin) {
    CRect area;
    for (HWND hwnd : windows) {
        CRect window;
        GetWindowRect(hwnd, &window);
        // UnionRect ignores an empty rectangle, so the initial empty area does not pull the point
        // (0, 0) into the result.
        area.UnionRect(&area, &window);
    }
    if (area.IsRectEmpty()) return std::nullopt;
    area.InflateRect(margin, margin);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = area.Width();
    // A negative height makes the rows run from the top down, as the index computed below expects.
    info.bmiHeader.biHeight = -area.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP picture = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!picture) return std::nullopt;
    auto* pixels = static_cast<COLORREF*>(bits);
    std::fill(pixels, pixels + area.Width() * area.Height(), PixelOfColour(GetSysColor(COLOR_APPWORKSPACE)));
    for (HWND hwnd : windows) {
        CRect window;
        GetWindowRect(hwnd, &window);
        for (int y = 0; y < window.Height(); ++y) {
            for (int x = 0; x < window.Width(); ++x) {
                const COLORREF shown = backend.PixelAt(hwnd, {x, y});
                // Such a pixel is left as it is, so the background or an earlier window shows
                // through.
                if (shown == CLR_INVALID) continue;
                // For a single window at (100, 50) and a margin of 10, area starts at (90, 40), so
                // the window's pixel (0, 0) lands in row 10, column 10.
                pixels[(window.top - area.top + y) * area.Width() + window.left - area.left + x] = PixelOfColour(shown);
            }
        }
    }
    auto png = plat::EncodePng(picture);
    // The bitmap owns the pixel memory, so it is deleted after the encoding.
    DeleteObject(picture);
    return png;
}
