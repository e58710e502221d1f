/*
 * Fills, frames, inverts and flood-fills areas of a DC, and reads or writes single pixels. A
 * typical call looks up the DC and brush, maps logical coordinates to device ones, paints through
 * DeviceContext::Paint with a source and a raster operation, and then adds a DrawRecord if the DC
 * is recording. WithRect and WithRegion do the lookup and mapping for the calls that take a
 * rectangle or region, and hand the result to a lambda. SetPixel, GetPixel and the flood-fill test
 * go to the surface directly, so they add the DC's origin to device coordinates themselves.
 */
#include "platform/gdi/FillApi.h"

#include <algorithm>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/DeviceRect.h"
#include "platform/gdi/detail/GdiLimits.h"
#include "platform/gdi/detail/GdiRegion.h"

namespace plat::detail {

// PATCOPY writes the brush over the destination; DSTINVERT flips the destination and needs no
// brush, which is why its callers pass null.
constexpr detail::Rop3 kPatCopy = detail::Rop3::FromCode(PATCOPY);
constexpr detail::Rop3 kInvert = detail::Rop3::FromCode(DSTINVERT);

// Returns a shared reference, so the brush stays alive while a caller paints and records with it.
// System colour values are one too high so that 0 can still mean no brush: 6 becomes index 5.
std::shared_ptr<detail::GdiBrush> FindBrush(HBRUSH brush) {
    // Values 1..31 name system colours, as in window class brushes.
    if (brush.value >= 1 && brush.value <= 31) brush = GetSysColorBrush(static_cast<int>(brush.value) - 1);
    return GdiObjectTable::Instance().FindAs<detail::GdiBrush>(brush.value);
}

// The rectangle must already be in device coordinates. The brush is described from the object
// passed in, not from the DC's selection.
void RecordFill(detail::DeviceContext& dc, DrawOp op, const RECT& rect, const detail::GdiBrush* brush, DWORD rop) {
    if (!dc.IsRecording()) return;
    DrawRecord record = dc.MakeRecord(op);
    record.rect = rect;
    // Cleared so that an operation without a brush records an empty one, whatever MakeRecord put
    // there.
    record.brush = {};
    if (brush != nullptr) brush->Describe(sizeof(record.brush), &record.brush);
    record.rop = rop;
    dc.Record(std::move(record));
}

// Paints a device region with a brush (or with no source when `brush` is
// null and the operation needs none).
void PaintRegion(detail::DeviceContext& dc, const RegionData& region, const detail::GdiBrush* brush, detail::Rop3 rop) {
    // A placeholder for operations that ignore the pattern; the colour 0 is not seen in their
    // result.
    std::optional<detail::PaintSource> source = detail::PaintSource::Solid(0);
    if (brush != nullptr) source = dc.BrushSource(*brush);
    // A brush may yield no source, and an operation that needs the pattern then paints nothing.
    if (!source && rop.UsesPattern()) return;
    dc.Paint(*source, rop, [&](detail::SpanPainter& painter) { painter.FillRegion(region); });
}

// Same steps as PaintRegion for a plain device rectangle, without building a RegionData.
void PaintRect(detail::DeviceContext& dc, const RECT& rect, const detail::GdiBrush* brush, detail::Rop3 rop) {
    std::optional<detail::PaintSource> source = detail::PaintSource::Solid(0);
    if (brush != nullptr) source = dc.BrushSource(*brush);
    if (!source && rop.UsesPattern()) return;
    dc.Paint(*source, rop, [&](detail::SpanPainter& painter) { painter.FillRect(rect); });
}

// Runs `paint` on the DC with the logical rectangle mapped to device
// coordinates; nothing for an empty rectangle.
template <class Paint>
BOOL WithRect(HDC hdc, const RECT* rect, Paint&& paint) {
    auto* dc = FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return FALSE;
    RECT device = dc->State().mapping.ToDevice(*rect);
    // An empty rectangle is neither painted nor recorded but still counts as success; only an
    // unknown DC or a null pointer fails.
    if (!IsEmpty(device)) paint(*dc, device);
    return TRUE;
}

// The pixels of a flood fill from `start`.
template <class Matches>
RegionData FloodRegion(detail::DeviceContext& dc, POINT start, Matches&& matches) {
    // Scanline fill with an explicit stack in place of recursion: each seed grows into a
    // horizontal run, and the run leaves new seeds in the rows above and below. `start` must lie
    // inside the clip, as ExtFloodFill checks beforehand.
    const RegionData& clip = dc.Clip();
    RECT box = clip.Bounds();
    int width = box.right - box.left, height = box.bottom - box.top;
    // One byte for each pixel of the clip's bounding box, row by row, so its size follows the clip
    // and not the filled area.
    std::vector<unsigned char> seen(static_cast<std::size_t>(width) * height, 0);
    // Indexes `seen` before any other test, so callers must first make sure that x and y are
    // inside `box`.
    auto fillable = [&](int x, int y) {
        return !seen[static_cast<std::size_t>(y - box.top) * width + (x - box.left)] && clip.Contains(x, y) &&
               matches(x, y);
    };
    std::vector<std::vector<RegionData::Span>> rows(height);
    std::vector<POINT> pending{start};
    while (!pending.empty()) {
        POINT p = pending.back();
        pending.pop_back();
        // A seed may have been covered by another run since it was pushed.
        if (!fillable(p.x, p.y)) continue;
        // The run is half-open: `left` is in it, `right` is the first pixel past it.
        int left = p.x, right = p.x + 1;
        while (left > box.left && fillable(left - 1, p.y)) --left;
        while (right < box.right && fillable(right, p.y)) ++right;
        // Marking the run keeps later seeds from taking it again, which is what ends the loop.
        std::fill_n(seen.begin() + static_cast<std::size_t>(p.y - box.top) * width + (left - box.left),
                    right - left, 1);
        rows[p.y - box.top].push_back({left, right});
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < box.top || ny >= box.bottom) continue;
            for (int x = left; x < right; ++x) {
                // Pushes only the first pixel of each fillable stretch, since the seed grows
                // sideways when popped. For a run from 2 to 8 with pixels 2, 3, 5 and 6 fillable
                // above it, the seeds are 2 and 5.
                if (fillable(x, ny) && (x == left || !fillable(x - 1, ny))) pending.push_back({x, ny});
            }
        }
    }
    for (auto& row : rows) {
        // Runs were added in stack order, not left to right, and the joining below compares only
        // neighbours.
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
        std::vector<RegionData::Span> merged;
        for (const auto& span : row) {
            // Touching spans become one: {2, 5} and {5, 8} give {2, 8}.
            if (!merged.empty() && merged.back().right == span.left) {
                merged.back().right = span.right;
            } else {
                merged.push_back(span);
            }
        }
        row = std::move(merged);
    }
    // Row 0 of `rows` is the top of the clip box, hence the starting y.
    return RegionData::FromRows(box.top, rows);
}

// One line of a rectangle gradient: `count` colours from `from` to `to`,
// starting at `offset` steps into `length`.
std::vector<Pixel> GradientLine(const TRIVERTEX& from, const TRIVERTEX& to, int offset, int count, int length,
                                bool monochrome) {
    std::vector<Pixel> line(count);
    auto channel = [&](COLOR16 a, COLOR16 b, int i) {
        // Vertex channels have 16 bits and only the high byte is used. From 0x0000 to 0xFF00 over
        // a length of 4, the steps give 0, 63, 127 and 191; the end colour itself would fall one
        // step past the last pixel. Signed arithmetic lets a channel fall as well as rise.
        // `length` must not be 0.
        long long start = a >> 8, end = b >> 8;
        return static_cast<Pixel>(start + (end - start) * i / length);
    };
    for (int k = 0; k < count; ++k) {
        int i = offset + k;
        Pixel p = (channel(from.Red, to.Red, i) << 16) | (channel(from.Green, to.Green, i) << 8) |
                  channel(from.Blue, to.Blue, i);
        line[k] = monochrome ? ToMonoPixel(p) : p;
    }
    return line;
}

// The vertices may be any two opposite corners, since the rectangle is put in order and the
// colours are matched to its sides separately.
void GradientRect(detail::DeviceContext& dc, const TRIVERTEX& a, const TRIVERTEX& b, bool horizontal) {
    RECT rect = dc.ToDeviceOrdered(RECT{a.x, a.y, b.x, b.y});
    RECT box = dc.Clip().Bounds();
    // Cut to the clip's bounds so that the colour line is only as long as the part that can show,
    // however large the rectangle is.
    RECT part{std::max(rect.left, box.left), std::max(rect.top, box.top), std::min(rect.right, box.right),
              std::min(rect.bottom, box.bottom)};
    // A measuring DC has nothing to draw on.
    if (IsEmpty(part) || dc.Target() == nullptr) return;
    // On a monochrome target each computed colour is reduced to a mono pixel in GradientLine.
    bool mono = dc.Target()->IsMonochrome();
    // Vertex colours run with the logical axes, left to right and top down.
    const TRIVERTEX& first = a.x <= b.x ? a : b;
    const TRIVERTEX& last = a.x <= b.x ? b : a;
    const TRIVERTEX& upper = a.y <= b.y ? a : b;
    const TRIVERTEX& lower = a.y <= b.y ? b : a;
    // The pattern is one pixel thick and repeats across the other axis. Its origin is the edge of
    // the visible part, while the offset passed to GradientLine counts from the full rectangle:
    // with the rectangle starting at 0 and the clip at 40, the first colour is step 40, so
    // clipping does not shift the gradient.
    detail::PaintSource source =
        horizontal ? detail::PaintSource::Pattern(part.right - part.left, 1,
                                          GradientLine(first, last, part.left - rect.left,
                                                       part.right - part.left, rect.right - rect.left, mono),
                                          {}, POINT{part.left, 0})
                   : detail::PaintSource::Pattern(1, part.bottom - part.top,
                                          GradientLine(upper, lower, part.top - rect.top,
                                                       part.bottom - part.top, rect.bottom - rect.top, mono),
                                          {}, POINT{0, part.top});
    dc.Paint(source, kPatCopy, [&](detail::SpanPainter& painter) { painter.FillRect(part); });
}

}  // namespace plat::detail

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    using namespace plat::detail;
    auto found = FindBrush(brush);
    // An unknown brush fails before the DC is even looked up.
    if (!found) return FALSE;
    return WithRect(hdc, rect, [&](plat::detail::DeviceContext& dc, const RECT& r) {
        PaintRect(dc, r, found.get(), kPatCopy);
        RecordFill(dc, plat::DrawOp::FillRect, r, found.get(), PATCOPY);
    });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    using namespace plat::detail;
    auto found = FindBrush(brush);
    if (!found) return FALSE;
    return WithRect(hdc, rect, [&](plat::detail::DeviceContext& dc, const RECT& r) {
        // The frame is made after mapping, so it is one device pixel wide at any scale.
        PaintRegion(dc, plat::RegionData(r).Frame(1, 1), found.get(), kPatCopy);
        RecordFill(dc, plat::DrawOp::FrameRect, r, found.get(), PATCOPY);
    });
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    using namespace plat::detail;
    return WithRect(hdc, rect, [&](plat::detail::DeviceContext& dc, const RECT& r) {
        // Inverting the same rectangle again restores the pixels.
        PaintRect(dc, r, nullptr, kInvert);
        RecordFill(dc, plat::DrawOp::InvertRect, r, nullptr, DSTINVERT);
    });
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    using namespace plat::detail;
    return WithRect(hdc, rect, [&](plat::detail::DeviceContext& dc, const RECT& r) {
        constexpr plat::Pixel on = plat::kWhitePixel;
        // A 2x2 checkerboard fixed to device (0, 0): pixels (0, 0) and (1, 1) are on, (1, 0) and
        // (0, 1) off. Since the dots don't depend on the rectangle's position, a second call with
        // the same rectangle hits the same pixels.
        auto dots = plat::detail::PaintSource::Pattern(2, 2, {on, 0, 0, on}, {}, POINT{0, 0});
        plat::RegionData frame = plat::RegionData(r).Frame(1, 1);
        // PATINVERT combines by exclusive or: white dots flip the pixel and zeros leave it, so
        // drawing the frame twice removes it.
        dc.Paint(dots, plat::detail::Rop3::FromCode(PATINVERT), [&](plat::detail::SpanPainter& p) { p.FillRegion(frame); });
        RecordFill(dc, plat::DrawOp::FocusRect, r, nullptr, PATINVERT);
    });
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    using namespace plat::detail;
    auto* dc = FindDc(hdc);
    plat::detail::Rop3 op = plat::detail::Rop3::FromCode(rop);
    // There is no source DC here, so operations that read a source are refused.
    if (dc == nullptr || op.UsesSource()) return FALSE;
    // The far edges are added in 64 bits and clamped, so large extents don't overflow. Ordering
    // the corners allows negative extents: x 10 with width -4 covers 6 to 10.
    RECT r = dc->ToDeviceOrdered(RECT{x, y, plat::detail::ClampCoord(static_cast<long long>(x) + width),
                                      plat::detail::ClampCoord(static_cast<long long>(y) + height)});
    if (IsEmpty(r)) return TRUE;
    PaintRect(*dc, r, dc->State().brush.get(), op);
    RecordFill(*dc, plat::DrawOp::PatBlt, r, dc->State().brush.get(), rop);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr) return CLR_INVALID;
    POINT p = dc->State().mapping.ToDevice(POINT{x, y});
    // The only bound on the row and column used for the direct write below. SetPixelV turns this
    // result into FALSE.
    if (!dc->Clip().Contains(p.x, p.y)) return CLR_INVALID;
    plat::Pixel value = dc->TargetPixel(color);
    // One pixel inside the clip, whatever the mix mode: written straight,
    // without a painter (dotted lines are drawn a pixel at a time).
    if (plat::Surface* target = dc->Target()) {
        const POINT origin = dc->Origin();
        // Device coordinates plus the DC's origin give the position on the surface.
        target->Row(p.y + origin.y)[p.x + origin.x] = value;
        // Reported by hand because the write bypasses Paint; the rectangle is in device
        // coordinates without the origin.
        dc->AddDamage({p.x, p.y, p.x + 1, p.y + 1});
    }
    // Reached without a target too, so a pixel inside the clip is recorded and reported even when
    // nothing could be written.
    if (dc->IsRecording()) {
        plat::DrawRecord record = dc->MakeRecord(plat::DrawOp::SetPixel);
        record.points = {p};
        record.color = color;
        dc->Record(std::move(record));
    }
    // Gives the colour as converted for the target, while the record keeps the one asked for.
    return plat::PixelToColor(value);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto* dc = plat::detail::FindDc(hdc);
    if (dc == nullptr) return CLR_INVALID;
    POINT p = dc->State().mapping.ToDevice(POINT{x, y});
    // With no target there is nothing to read, so this fails where SetPixel would succeed.
    if (!dc->Clip().Contains(p.x, p.y) || dc->Target() == nullptr) return CLR_INVALID;
    return plat::PixelToColor(dc->Target()->Row(p.y + dc->Origin().y)[p.x + dc->Origin().x]);
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
    using namespace plat::detail;
    auto* dc = FindDc(hdc);
    if (dc == nullptr || type > FLOODFILLSURFACE) return FALSE;
    POINT start = dc->State().mapping.ToDevice(POINT{x, y});
    if (!dc->Clip().Contains(start.x, start.y) || dc->Target() == nullptr) return FALSE;
    // Converted to the target's own pixel form so that it can be compared directly with stored
    // pixels.
    plat::Pixel key = dc->TargetPixel(color);
    plat::Surface& surface = *dc->Target();
    POINT origin = dc->Origin();
    // Surface mode spreads over pixels equal to the key; border mode spreads over all others and
    // stops at the key.
    auto matches = [&](int px, int py) {
        bool same = surface.Row(py + origin.y)[px + origin.x] == key;
        return type == FLOODFILLSURFACE ? same : !same;
    };
    // A start on the border, or off the surface colour in the other mode, is a failure and not an
    // empty fill.
    if (!matches(start.x, start.y)) return FALSE;
    // The whole area is found before painting starts, because painting changes the very pixels
    // that `matches` reads.
    plat::RegionData area = FloodRegion(*dc, start, matches);
    // Without a brush source nothing is painted, yet the call is still recorded and succeeds.
    if (auto brush = dc->CurrentBrushSource()) {
        dc->Paint(*brush, dc->Mix(), [&](plat::detail::SpanPainter& painter) { painter.FillRegion(area); });
    }
    if (dc->IsRecording()) {
        plat::DrawRecord record = dc->MakeRecord(plat::DrawOp::FloodFill);
        record.points = {start};
        record.color = color;
        dc->Record(std::move(record));
    }
    return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF border) {
    return ExtFloodFill(hdc, x, y, border, FLOODFILLBORDER);
}

namespace plat::detail {

// Runs `paint` with the region mapped to device coordinates.
template <class Paint>
BOOL WithRegion(HDC hdc, HRGN region, Paint&& paint) {
    auto* dc = FindDc(hdc);
    auto found = GdiObjectTable::Instance().FindAs<detail::GdiRegion>(region.value);
    if (dc == nullptr || !found) return FALSE;
    RegionData device = dc->ToDevice(found->Data());
    // Unlike in WithRect, an empty region is passed on, so the call is still recorded.
    paint(*dc, device);
    return TRUE;
}

}  // namespace plat::detail

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    using namespace plat::detail;
    auto found = FindBrush(brush);
    if (!found) return FALSE;
    return WithRegion(hdc, region, [&](plat::detail::DeviceContext& dc, const plat::RegionData& r) {
        PaintRegion(dc, r, found.get(), kPatCopy);
        RecordFill(dc, plat::DrawOp::FillRegion, r.Bounds(), found.get(), PATCOPY);
    });
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    using namespace plat::detail;
    return WithRegion(hdc, region, [&](plat::detail::DeviceContext& dc, const plat::RegionData& r) {
        // Uses the DC's selected brush and mix mode where FillRgn copies a given brush, so the
        // recorded rop is a mix mode and not a raster code.
        PaintRegion(dc, r, dc.State().brush.get(), dc.Mix());
        RecordFill(dc, plat::DrawOp::FillRegion, r.Bounds(), dc.State().brush.get(), dc.State().mixMode);
    });
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    using namespace plat::detail;
    return WithRegion(hdc, region, [&](plat::detail::DeviceContext& dc, const plat::RegionData& r) {
        PaintRegion(dc, r, nullptr, kInvert);
        RecordFill(dc, plat::DrawOp::InvertRegion, r.Bounds(), nullptr, DSTINVERT);
    });
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
    using namespace plat::detail;
    auto found = FindBrush(brush);
    if (!found || width < 0 || height < 0) return FALSE;
    return WithRegion(hdc, region, [&](plat::detail::DeviceContext& dc, const plat::RegionData& r) {
        const auto& m = dc.State().mapping;
        // Subtracting the mapped zero point removes the mapping's offset, and taking the absolute
        // value allows for flipped axes. If a mapping doubles and adds 10, width 3 maps to 16 and
        // zero to 10, giving 6 device pixels.
        POINT zero = m.ToDevice(POINT{0, 0}), size = m.ToDevice(POINT{width, height});
        PaintRegion(dc, r.Frame(std::abs(size.x - zero.x), std::abs(size.y - zero.y)), found.get(), kPatCopy);
        // Records the bounds of the whole region; the frame's thickness is not kept.
        RecordFill(dc, plat::DrawOp::FillRegion, r.Bounds(), found.get(), PATCOPY);
    });
}

BOOL GradientFill(HDC hdc, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                  ULONG mode) {
    using namespace plat::detail;
    auto* dc = FindDc(hdc);
    if (dc == nullptr || vertices == nullptr || mesh == nullptr || dc->Target() == nullptr) return FALSE;
    // Only the rectangle modes are handled, which is what makes the cast of `mesh` to
    // GRADIENT_RECT valid.
    if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    // All indexes are checked before the first rectangle is painted, so a bad mesh leaves the
    // surface untouched.
    for (ULONG i = 0; i < meshCount; ++i) {
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    }
    for (ULONG i = 0; i < meshCount; ++i) {
        const TRIVERTEX& a = vertices[rects[i].UpperLeft];
        const TRIVERTEX& b = vertices[rects[i].LowerRight];
        GradientRect(*dc, a, b, mode == GRADIENT_FILL_RECT_H);
        if (dc->IsRecording()) {
            plat::DrawRecord record = dc->MakeRecord(plat::DrawOp::Gradient);
            // The full rectangle, not the clipped part, and recorded even if the clip hid all of
            // it.
            record.rect = dc->ToDeviceOrdered(RECT{a.x, a.y, b.x, b.y});
            // Colours follow the mesh's vertex order, not left to right, so they may be the
            // reverse of what GradientRect paints if the corners are swapped.
            record.color = RGB(a.Red >> 8, a.Green >> 8, a.Blue >> 8);
            record.color2 = RGB(b.Red >> 8, b.Green >> 8, b.Blue >> 8);
            record.rop = mode;
            dc->Record(std::move(record));
        }
    }
    return TRUE;
}

namespace plat {

BOOL FillSolidRect(HDC hdc, const RECT* rect, COLORREF color) {
    auto* dc = detail::FindDc(hdc);
    if (dc == nullptr || rect == nullptr) return FALSE;
    // Ordered first, so a rectangle with swapped edges is filled too.
    RECT r = dc->ToDeviceOrdered(*rect);
    if (detail::IsEmpty(r)) return TRUE;
    // The colour becomes the pattern directly, so no brush object is created and the DC's selected
    // brush plays no part.
    dc->Paint(detail::PaintSource::Solid(dc->TargetPixel(color)), detail::kPatCopy,
              [&](detail::SpanPainter& painter) { painter.FillRect(r); });
    if (dc->IsRecording()) {
        DrawRecord record = dc->MakeRecord(DrawOp::SolidRect);
        record.rect = r;
        record.color = color;
        dc->Record(std::move(record));
    }
    return TRUE;
}

}  // namespace plat
