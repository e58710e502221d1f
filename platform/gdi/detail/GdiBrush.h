#pragma once
// A brush: solid, hatched, null, or a pattern copied from a bitmap when
// the brush was made (a monochrome pattern paints its 0 bits in the text
// colour and its 1 bits in the background colour of the DC).

#include <memory>
#include <optional>

#include "platform/gdi/GdiObjectBase.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/detail/PaintSource.h"

namespace plat::detail {

class GdiBrush : public GdiObjectBase {
public:
    // The DC settings a brush is realised with.
    struct Context {
        Pixel text;
        Pixel background;
        bool transparentBackground;
        bool monochromeTarget;
        POINT origin;
    };

    static std::shared_ptr<GdiBrush> Solid(COLORREF color);
    static std::shared_ptr<GdiBrush> Hatch(int hatch, COLORREF color);
    static std::shared_ptr<GdiBrush> Null();
    // `source` is the bitmap handle the caller gave, kept for GetObject.
    static std::shared_ptr<GdiBrush> Pattern(const Surface& pattern, DWORD source);

    UINT Type() const override;
    int Describe(int size, void* out) const override;

    UINT Style() const { return brush_.lbStyle; }
    COLORREF Color() const { return brush_.lbColor; }
    // Nothing for the null brush.
    std::optional<PaintSource> Realise(const Context& context) const;

private:
    explicit GdiBrush(const LOGBRUSH& brush) : brush_(brush) {}
    PaintSource RealiseHatch(const Context& context) const;
    PaintSource RealisePattern(const Context& context) const;

    LOGBRUSH brush_;
    std::shared_ptr<const Surface> pattern_;
};

}  // namespace plat::detail
