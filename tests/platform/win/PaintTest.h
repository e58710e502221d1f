#pragma once
// Helpers of the painting tests: windows that paint themselves in one
// colour, and a look at what the headless screen shows.

#include <functional>

#include "platform/win/PaintApi.h"
#include "tests/platform/win/WindowTest.h"

namespace wintest {

inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

class PaintTest : public WindowTest {
protected:
    // The window's WM_PAINT: draw between BeginPaint and EndPaint.
    using Painter = std::function<void(HWND hwnd, HDC hdc, const PAINTSTRUCT& paint)>;
    static void PaintBy(HWND hwnd, Painter draw);
    // The window fills its client area with the colour in WM_PAINT.
    static void PaintWith(HWND hwnd, COLORREF color);
    // The rcPaint of each WM_PAINT a PaintWith window handled, in order.
    static std::vector<RECT> PaintedRects(HWND hwnd);
    // The windows that got WM_PAINT, in order.
    static std::vector<HWND> PaintedWindows();
    // What the screen shows at a point of the top-level window.
    COLORREF Shown(HWND topLevel, POINT pt) const { return backend_->PixelAt(topLevel, pt); }
    // A frameless visible top-level window at the screen's origin.
    HWND MakePopup(SIZE size, DWORD style = WS_POPUP | WS_VISIBLE);
};

}  // namespace wintest
