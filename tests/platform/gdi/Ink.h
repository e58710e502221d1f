#pragma once
// Where drawing left ink on a DC, for text and image tests.

#include <algorithm>

#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/GdiObjectApi.h"

namespace gditest {

// The bounding box of the pixels in width x height that differ from
// `background`; empty when none do.
inline RECT InkBox(HDC dc, int width, int height, COLORREF background) {
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) == background) continue;
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box.left < box.right ? box : RECT{};
}

// A font of the face and height selected into a DC for a scope.
class FontScope {
public:
    FontScope(HDC dc, const char* face, int height, int weight = 400, int escapement = 0)
        : dc_(dc), font_(CreateFont(height, 0, escapement, 0, weight, 0, 0, 0, 134, 0, 0, 0, 0, face)) {
        old_ = SelectObject(dc, font_);
    }
    ~FontScope() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

}  // namespace gditest
