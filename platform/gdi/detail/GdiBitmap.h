#pragma once
// A bitmap: its pixels, its nominal depth (what GetObject reports and the
// depth a DIB was loaded with), and the colour table of a palettised DIB.
// A bitmap is selected into at most one device context at a time.

#include <memory>
#include <vector>

#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/Surface.h"

namespace plat::detail {

class GdiBitmap : public GdiObjectBase {
public:
    GdiBitmap(std::shared_ptr<Surface> surface, int bitsPixel);

    UINT Type() const override;
    int Describe(int size, void* out) const override;

    Surface& Pixels() { return *surface_; }
    const Surface& Pixels() const { return *surface_; }
    int Width() const { return surface_->Width(); }
    int Height() const { return surface_->Height(); }
    int BitsPixel() const { return bitsPixel_; }
    bool IsMonochrome() const { return surface_->IsMonochrome(); }

    const std::vector<RGBQUAD>& ColorTable() const { return colorTable_; }
    void SetColorTable(std::vector<RGBQUAD> table) { colorTable_ = std::move(table); }
    // A DIB section: GetObject reports DWORD-aligned rows and, when
    // `bits` is set, the pixel memory the caller may write.
    void MarkDibSection(void* bits) {
        dibSection_ = true;
        dibBits_ = bits;
    }

    // Counts a selection into the DC; false when another DC holds it.
    bool Claim(DWORD dc);

private:
    std::shared_ptr<Surface> surface_;
    int bitsPixel_;
    std::vector<RGBQUAD> colorTable_;
    bool dibSection_ = false;
    void* dibBits_ = nullptr;
    DWORD owner_ = 0;
};

// The bitmap behind a handle, null for an unknown handle or another kind.
inline std::shared_ptr<GdiBitmap> FindBitmap(HBITMAP bitmap) {
    return GdiObjectTable::Instance().FindAs<GdiBitmap>(bitmap.value);
}

}  // namespace plat::detail
