/*
 * Draws icons and bitmaps onto a device context, plain, through their mask, or in the disabled and
 * one-colour looks. DrawIcon and DrawIconEx paint a GdiIcon directly, while DrawState first
 * reduces an icon or a bitmap to an Image, pixels plus shape, so that DrawImageState can treat
 * both alike. Positions pass through the DC's mapping once, and sizes stay in device pixels. After
 * painting, RecordImage notes the operation if the DC is recording.
 */
#include "platform/gdi/ImageDrawingApi.h"

#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiIcon.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/MaskedImages.h"

namespace plat::detail {

// An image to draw: its pixels and the shape it shows.
struct Image {
    // Borrowed: whoever fills the Image must hold the icon or bitmap until drawing ends.
    const Surface* pixels = nullptr;
    RegionData shape;
    bool isIcon = false;
};

void RecordImage(detail::DeviceContext& dc, DrawOp op, const RECT& rect, UINT flags) {
    if (!dc.IsRecording()) return;
    DrawRecord record = dc.MakeRecord(op);
    record.rect = rect;
    record.rop = flags;
    dc.Record(std::move(record));
}

// Right and bottom are exclusive: a 32 x 32 image at (10, 20) gives {10, 20, 42, 52}.
RECT At(POINT p, int width, int height) { return {p.x, p.y, p.x + width, p.y + height}; }

bool IsInk(Pixel p) { return (p & kPixelMask) != kWhitePixel; }

// The button face colour is looked up on each call, so a changed system colour takes effect at the
// next drawing.
bool IsDark(Pixel p) { return IsInk(p) && (p & kPixelMask) != ColorToPixel(GetSysColor(COLOR_3DFACE)); }

// The part of the image's shape whose pixels pass `accept`.
RegionData Inked(const Image& image, const RECT& part, bool (*accept)(Pixel)) {
    // An icon's transparent pixels may be stored as black, which counts as ink, so the result is
    // cut to the icon's shape. A bitmap's shape is its whole rectangle and needs no cut.
    RegionData inked = detail::ImageShape(*image.pixels, part, accept);
    return image.isIcon ? inked.Intersect(image.shape) : inked;
}

// A handle that is null or names no brush falls back to the DC's text colour. The result can be
// empty, in which case the caller fills nothing.
std::optional<detail::PaintSource> MonoPaint(detail::DeviceContext& dc, HBRUSH brush) {
    if (auto found = GdiObjectTable::Instance().FindAs<detail::GdiBrush>(brush.value)) return dc.BrushSource(*found);
    return detail::PaintSource::Solid(dc.TargetPixel(dc.State().textColor));
}

BOOL DrawImageState(detail::DeviceContext& dc, const Image& image, POINT at, SIZE size, HBRUSH brush, UINT state) {
    RECT part{0, 0, size.cx, size.cy};
    // Disabled is tested before mono, so it wins when both bits are set.
    if (state & DSS_DISABLED) {
        RegionData dark = Inked(image, part, IsDark);
        // The highlight goes first because the shadow must cover it where they overlap. Drawn at
        // (10, 10), a dark pixel at (3, 3) is lit at (14, 14) and shaded at (13, 13).
        detail::FillShape(dc, {at.x + 1, at.y + 1}, dark,
                  detail::PaintSource::Solid(dc.TargetPixel(GetSysColor(COLOR_3DHILIGHT))));
        detail::FillShape(dc, at, dark, detail::PaintSource::Solid(dc.TargetPixel(GetSysColor(COLOR_3DSHADOW))));
    } else if (state & DSS_MONO) {
        auto paint = MonoPaint(dc, brush);
        if (paint)
            detail::FillShape(dc, at,
                      image.isIcon ? image.shape.Intersect(RegionData(part)) : Inked(image, part, IsInk),
                      *paint);
    } else {
        detail::DrawMasked(dc, At(at, size.cx, size.cy), *image.pixels, part, image.shape);
    }
    return TRUE;
}

}  // namespace plat::detail

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background,
                UINT flags) {
    using namespace plat::detail;
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    auto found = plat::GdiObjectTable::Instance().FindAs<plat::GdiIcon>(icon.value);
    // Flags with neither the mask nor the image bit ask for nothing to be drawn, and count as
    // failure.
    if (dc == nullptr || !found || (flags & DI_NORMAL) == 0) return FALSE;
    POINT at = dc->State().mapping.ToDevice(POINT{x, y});
    RECT dst = At(at, width > 0 ? width : found->Width(), height > 0 ? height : found->Height());
    if (background) {
        // FillRect is given the HDC and logical coordinates, so this rectangle starts from x and
        // y, not from dst, whose corner is already mapped.
        RECT logical{x, y, x + dst.right - dst.left, y + dst.bottom - dst.top};
        FillRect(hdc, &logical, background);
    }
    RECT whole = found->Color().Bounds();
    plat::RegionData all(whole);
    // DI_NORMAL is both bits together, hence the comparison with the full value. With a single
    // bit, the whole rectangle serves as the shape, so transparent areas are painted too.
    if ((flags & DI_NORMAL) == DI_NORMAL) {
        plat::detail::DrawMasked(*dc, dst, found->Color(), whole, found->Shape());
    } else {
        plat::detail::DrawMasked(*dc, dst, (flags & DI_IMAGE) ? found->Color() : found->Mask(), whole, all);
    }
    RecordImage(*dc, plat::DrawOp::Icon, dst, flags);
    return TRUE;
}

BOOL DrawState(HDC hdc, HBRUSH brush, DRAWSTATEPROC, LPARAM data, WPARAM, int x, int y, int cx, int cy,
               UINT flags) {
    using namespace plat::detail;
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr) return FALSE;
    auto& table = plat::GdiObjectTable::Instance();
    // The low four bits hold the image type and the next twelve the state, so each is masked out
    // separately.
    UINT type = flags & 0x000F;
    Image image;
    // Holds a reference past the branches below, because image.pixels points into the object and
    // another thread may delete the handle during the drawing.
    std::shared_ptr<plat::GdiObjectBase> keep;
    if (type == DST_ICON) {
        auto icon = table.FindAs<plat::GdiIcon>(static_cast<DWORD>(data));
        if (!icon) return FALSE;
        image = {&icon->Color(), icon->Shape(), true};
        keep = icon;
    } else if (type == DST_BITMAP) {
        auto bitmap = table.FindAs<plat::detail::GdiBitmap>(static_cast<DWORD>(data));
        if (!bitmap) return FALSE;
        image = {&bitmap->Pixels(), plat::RegionData(bitmap->Pixels().Bounds()), false};
        keep = bitmap;
    } else {
        return FALSE;
    }
    // A zero or negative extent means the image's own, decided for each axis separately.
    SIZE size{cx > 0 ? cx : image.pixels->Width(), cy > 0 ? cy : image.pixels->Height()};
    POINT at = dc->State().mapping.ToDevice(POINT{x, y});
    DrawImageState(*dc, image, at, size, brush, flags & 0xFFF0);
    RecordImage(*dc, type == DST_ICON ? plat::DrawOp::Icon : plat::DrawOp::Image, At(at, size.cx, size.cy), flags);
    return TRUE;
}
