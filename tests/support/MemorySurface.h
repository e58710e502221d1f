#pragma once
// A memory DC over a 32-bit colour bitmap: a surface to paint figures on
// outside any window.

#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiObjectApi.h"

namespace testsupport {

class MemorySurface {
public:
    MemorySurface(int width, int height)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr)) {
        old_ = SelectObject(dc_, bitmap_);
    }
    ~MemorySurface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    CDC* Dc() { return CDC::FromHandle(dc_); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace testsupport
