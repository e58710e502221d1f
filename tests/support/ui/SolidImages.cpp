/*
 * Fills memory bitmaps with solid colours and turns them into an image list or a picture file.
 * Both functions draw through a temporary memory DC and free the GDI objects they made, except the
 * image list that is returned.
 */
#include "tests/support/ui/SolidImages.h"

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/win/PaintApi.h"

namespace testsupport {

HIMAGELIST SolidImages(int side, std::initializer_list<COLORREF> colors) {
    const int count = static_cast<int>(colors.size());
    const HIMAGELIST list = ImageList_Create(side, side, ILC_COLOR24, count, 0);
    const HDC screen = GetDC(HWND());
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC: a fresh memory DC is monochrome, and so would be a bitmap
    // compatible with it.
    const HBITMAP strip = CreateCompatibleBitmap(screen, side * count, side);
    ReleaseDC(HWND(), screen);
    const HGDIOBJ old = SelectObject(dc, strip);
    int left = 0;
    for (const COLORREF color : colors) {
        const RECT square{left, 0, left + side, side};
        plat::FillSolidRect(dc, &square, color);
        left += side;
    }
    // A bitmap still selected into a DC cannot be used elsewhere, so it is taken out before the
    // image list reads it.
    SelectObject(dc, old);
    DeleteDC(dc);
    // The strip is cut every `side` pixels: three colours at side 16 make a 48 x 16 strip and
    // images 0 to 2, in the order given.
    ImageList_Add(list, strip, HBITMAP());
    DeleteObject(strip);
    return list;
}

bool WriteSolidBitmap(std::string_view path, int width, int height, COLORREF color) {
    const HDC screen = GetDC(HWND());
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(HWND(), screen);
    const HGDIOBJ old = SelectObject(dc, picture);
    const RECT whole{0, 0, width, height};
    plat::FillSolidRect(dc, &whole, color);
    SelectObject(dc, old);
    DeleteDC(dc);
    const bool written = plat::SaveBmpFile(path, picture);
    DeleteObject(picture);
    return written;
}

}  // namespace testsupport
