/*
 * Copies a part of the screen into a new bitmap.
 */
#include "platform/win/ScreenCaptureApi.h"

#include "platform/base/CRect.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/Desktop.h"

namespace plat {

HBITMAP CaptureScreen(const RECT& area) {
    const SIZE screen = ScreenSize();
    // An area from -50 to 100 across is cut to 0 to 100, so the bitmap may be smaller than asked.
    const CRect cut = CRect(area) & CRect(0, 0, screen.cx, screen.cy);
    if (cut.IsRectEmpty()) return HBITMAP();
    const auto pixels = Desktop::Current()->GrabScreen(cut);
    if (!pixels) return HBITMAP();
    return CreateBitmap(pixels->Width(), pixels->Height(), 1, 32, pixels->Data());
}

}  // namespace plat
