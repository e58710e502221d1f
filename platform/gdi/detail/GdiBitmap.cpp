/*
 * Reports a bitmap's size and row layout in the form GetObject callers expect, and decides which
 * device context may hold it selected.
 */
#include "platform/gdi/detail/GdiBitmap.h"

#include <mutex>

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

// Depth is read through surface_ because the parameter is already moved from, so surface_ must
// stay declared before bitsPixel_.
GdiBitmap::GdiBitmap(std::shared_ptr<Surface> surface, int bitsPixel)
    : surface_(std::move(surface)), bitsPixel_(surface_->IsMonochrome() ? 1 : bitsPixel) {}

UINT GdiBitmap::Type() const { return OBJ_BITMAP; }

int GdiBitmap::Describe(int size, void* out) const {
    BITMAP bm;
    bm.bmWidth = Width();
    bm.bmHeight = Height();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bitsPixel_);
    long long bits = static_cast<long long>(Width()) * bitsPixel_;
    // Three 24-bit pixels are 72 bits: 12 bytes a row for a DIB section, 10 otherwise.
    bm.bmWidthBytes = static_cast<LONG>(dibSection_ ? (bits + 31) / 32 * 4 : (bits + 15) / 16 * 2);
    bm.bmBits = dibBits_;
    if (!dibSection_ || size < static_cast<int>(sizeof(DIBSECTION))) return DescribeAs(bm, size, out);
    DIBSECTION ds;
    ds.dsBm = bm;
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biWidth = Width();
    ds.dsBmih.biHeight = Height();
    ds.dsBmih.biPlanes = 1;
    ds.dsBmih.biBitCount = bm.bmBitsPixel;
    ds.dsBmih.biSizeImage = static_cast<DWORD>(bm.bmWidthBytes) * Height();
    ds.dsBmih.biClrUsed = static_cast<DWORD>(colorTable_.size());
    return DescribeAs(ds, size, out);
}

bool GdiBitmap::Claim(DWORD dc) {
    static std::mutex claims;
    std::lock_guard guard(claims);
    // owner_ counts only while the bitmap is selected, so a leftover value blocks no one; the same
    // DC may claim repeatedly.
    if (IsSelected() && owner_ != dc) return false;
    owner_ = dc;
    AddSelection();
    return true;
}

}  // namespace plat::detail
