#pragma once
// A pen: style, width in logical units (0 = one pixel) and colour.

#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/GdiStructs.h"

namespace plat::detail {

class GdiPen : public GdiObjectBase {
public:
    explicit GdiPen(const LOGPEN& pen) : pen_(pen) {}

    UINT Type() const override;
    int Describe(int size, void* out) const override;

    int Style() const { return static_cast<int>(pen_.lopnStyle & 0x0F); }
    int Width() const { return pen_.lopnWidth.x; }
    COLORREF Color() const { return pen_.lopnColor; }

private:
    LOGPEN pen_;
};

}  // namespace plat::detail
