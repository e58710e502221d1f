/*
 * Carries out the block copies between device contexts. The three public calls pack their
 * arguments into a Request, and Run does the work for all of them. It finds the DCs, turns logical
 * corners into device ones, fetches the brush when the operation needs it and lets a Blitter draw.
 * Afterwards it adds the touched area to the destination's damage and, while that DC is recording,
 * a record of the copy.
 */
#include "platform/gdi/BlitApi.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/Blitter.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/GdiLimits.h"

namespace plat::detail {

// Filled by position in the calls below, so the order of the fields matters.
struct Request {
    HDC dest;
    RECT dst;  // logical corners; width and height may be negative
    HDC source;
    RECT src;
    DWORD rop;
    bool transparent;
    COLORREF transparentColor;
};

// The rectangle at (x, y) with the given extents, saturated.
RECT Corners(int x, int y, int width, int height) {
    // Added as 64-bit values, because an x and a width of 2,000,000,000 each would overflow an
    // int; ClampCoord then brings the sum back into range.
    return {x, y, detail::ClampCoord(static_cast<long long>(x) + width),
            detail::ClampCoord(static_cast<long long>(y) + height)};
}

// Adds the DC's origin to get positions on the surface itself. Only the source needs this: the
// destination's origin is handed to the Blitter separately.
RECT DeviceCorners(const detail::DeviceContext& dc, const RECT& logical) {
    RECT r = dc.State().mapping.ToDevice(logical);
    POINT o = dc.Origin();
    return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

BOOL Run(const Request& request) {
    auto* dc = detail::DcTable::Instance().Find(request.dest);
    if (dc == nullptr || dc->Target() == nullptr) return FALSE;
    detail::Rop3 rop = request.transparent ? detail::Rop3::FromCode(SRCCOPY) : detail::Rop3::FromCode(request.rop);
    // Stays without a surface when the operation reads no source, so a null source DC is then no
    // error.
    detail::Blitter::Source source{nullptr, {}, 0};
    detail::DeviceContext* sourceDc = nullptr;
    if (rop.UsesSource()) {
        sourceDc = detail::DcTable::Instance().Find(request.source);
        if (sourceDc == nullptr || sourceDc->Target() == nullptr) return FALSE;
        source = {sourceDc->Target(), DeviceCorners(*sourceDc, request.src),
                  ColorToPixel(sourceDc->State().bkColor)};
    }
    std::optional<detail::PaintSource> pattern;
    if (rop.UsesPattern()) {
        pattern = dc->CurrentBrushSource();
        // Without a brush source there is nothing to paint. That counts as success, but leaves no
        // damage and no record.
        if (!pattern) return TRUE;
    }
    const auto& state = dc->State();
    RECT dst = state.mapping.ToDevice(request.dst);
    detail::Blitter blitter(
        {*dc->Target(), dc->Origin(), dc->Clip(), ColorToPixel(state.textColor), ColorToPixel(state.bkColor)},
        rop, pattern ? &*pattern : nullptr);
    if (request.transparent) {
        blitter.Transparent(dst, source, ColorToPixel(request.transparentColor));
    } else {
        blitter.Stretch(dst, source, state.stretchMode);
    }
    // Damage is what the Blitter says it touched, not the whole destination rectangle.
    dc->AddDamage(blitter.Touched());
    if (dc->IsRecording()) {
        DrawRecord record = dc->MakeRecord(DrawOp::Blit);
        record.rect = dst;
        // Recorded without the origin, so both rectangles of a record are in the same terms.
        if (sourceDc != nullptr) record.source = sourceDc->State().mapping.ToDevice(request.src);
        record.rop = request.transparent ? SRCCOPY : request.rop;
        record.color = request.transparent ? request.transparentColor : 0;
        dc->Record(std::move(record));
    }
    return TRUE;
}

}  // namespace plat::detail

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
    using plat::detail::Corners;
    // Both sides get the same logical extents, so scaling can come only from the two DCs'
    // mappings.
    return plat::detail::Run({dest, Corners(x, y, width, height), source,
                                    Corners(xSource, ySource, width, height), rop, false, 0});
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop) {
    using plat::detail::Corners;
    return plat::detail::Run({dest, Corners(x, y, width, height), source,
                                    Corners(xSource, ySource, sourceWidth, sourceHeight), rop, false, 0});
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, UINT transparent) {
    // Mirroring through negative extents is refused here, before either DC is looked up.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
    using plat::detail::Corners;
    return plat::detail::Run({dest, Corners(x, y, width, height), source,
                                    Corners(xSource, ySource, sourceWidth, sourceHeight), SRCCOPY, true,
                                    transparent});
}
