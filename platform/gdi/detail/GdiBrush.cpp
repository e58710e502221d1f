/*
 * Builds brushes from a LOGBRUSH and turns them into a PaintSource when something is to be
 * painted. The factories fix the style and its data, and Realise later picks the path by style.
 * Colours that depend on the device context arrive in the Context at that point, so one brush can
 * give different pixels on different targets.
 */
#include "platform/gdi/detail/GdiBrush.h"

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

// One byte per row, bit 7 = left column; set bits take the brush colour.
constexpr BYTE kHatches[6][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0xFF},                       // HS_HORIZONTAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// Each colour passes through here before it enters a PaintSource, so a monochrome target gets only
// mono pixels.
Pixel ForTarget(Pixel p, const GdiBrush::Context& context) {
    return context.monochromeTarget ? ToMonoPixel(p) : p;
}

std::shared_ptr<GdiBrush> GdiBrush::Solid(COLORREF color) {
    return std::shared_ptr<GdiBrush>(new GdiBrush(LOGBRUSH{BS_SOLID, color, 0}));
}

std::shared_ptr<GdiBrush> GdiBrush::Hatch(int hatch, COLORREF color) {
    // RealiseHatch indexes kHatches with this value unchecked, so out-of-range styles must be
    // refused here.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    return std::shared_ptr<GdiBrush>(
        new GdiBrush(LOGBRUSH{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)}));
}

std::shared_ptr<GdiBrush> GdiBrush::Null() {
    return std::shared_ptr<GdiBrush>(new GdiBrush(LOGBRUSH{BS_NULL, 0, 0}));
}

std::shared_ptr<GdiBrush> GdiBrush::Pattern(const Surface& pattern, DWORD source) {
    std::shared_ptr<GdiBrush> brush(new GdiBrush(LOGBRUSH{BS_PATTERN, 0, source}));
    // The brush holds its own Surface object, so it does not depend on the lifetime of the
    // caller's; `source` is merely kept in the LOGBRUSH that Describe reports.
    brush->pattern_ = std::make_shared<const Surface>(pattern);
    return brush;
}

UINT GdiBrush::Type() const { return OBJ_BRUSH; }

int GdiBrush::Describe(int size, void* out) const { return DescribeAs(brush_, size, out); }

std::optional<PaintSource> GdiBrush::Realise(const Context& context) const {
    switch (brush_.lbStyle) {
        case BS_SOLID:
            return PaintSource::Solid(detail::ForTarget(ColorToPixel(brush_.lbColor), context));
        case BS_HATCHED: return RealiseHatch(context);
        case BS_PATTERN: return RealisePattern(context);
        // A null brush ends here: no value means there is nothing to paint with.
        default: return std::nullopt;
    }
}

PaintSource GdiBrush::RealiseHatch(const Context& context) const {
    const BYTE* rows = detail::kHatches[brush_.lbHatch];
    Pixel ink = detail::ForTarget(ColorToPixel(brush_.lbColor), context);
    Pixel paper = detail::ForTarget(context.background, context);
    std::vector<Pixel> pixels(64);
    std::vector<bool> opaque(64, true);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 is the left column: row 1 of HS_FDIAGONAL is 0x40, and at x = 1 the shift by 6
            // gives 1, so that pixel takes the ink.
            bool set = (rows[y] >> (7 - x)) & 1;
            pixels[y * 8 + x] = set ? ink : paper;
            if (!set && context.transparentBackground) opaque[y * 8 + x] = false;
        }
    }
    // With an opaque background no entry was set to false, so the mask is dropped and an empty one
    // passed, as RealisePattern does.
    if (!context.transparentBackground) opaque.clear();
    return PaintSource::Pattern(8, 8, std::move(pixels), std::move(opaque), context.origin);
}

PaintSource GdiBrush::RealisePattern(const Context& context) const {
    const Surface& source = *pattern_;
    std::vector<Pixel> pixels;
    pixels.reserve(static_cast<std::size_t>(source.Width()) * source.Height());
    Pixel text = detail::ForTarget(context.text, context);
    Pixel background = detail::ForTarget(context.background, context);
    for (int y = 0; y < source.Height(); ++y) {
        const Pixel* row = source.Row(y);
        for (int x = 0; x < source.Width(); ++x) {
            if (source.IsMonochrome()) {
                // In a monochrome pattern zero pixels take the text colour and the others the
                // background, both already converted for the target. The transparentBackground
                // flag plays no part here.
                pixels.push_back(row[x] ? background : text);
            } else {
                pixels.push_back(detail::ForTarget(row[x], context));
            }
        }
    }
    return PaintSource::Pattern(source.Width(), source.Height(), std::move(pixels), {}, context.origin);
}

}  // namespace plat::detail
