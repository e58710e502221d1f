/*
 * Combines source, pattern and destination pixels under a raster operation, with stretching,
 * mirroring and conversion between monochrome and colour. Stretch and Transparent just describe a
 * Job; Run turns the rectangles into axes, chooses between moving whole rows and working pixel by
 * pixel, and walks the clip bands. RunRow writes one span of one row, asking Sample for the source
 * value, which Convert adapts to the target. When source and target are one surface, Run either
 * orders the rows to suit the overlap or starts again from a copy. The areas covered gather in
 * touched_.
 */
#include "platform/gdi/detail/Blitter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gdi/GdiConstants.h"

namespace plat::detail {

// The operation byte of SRCCOPY: the result is the source, whatever the pattern and destination
// hold.
constexpr BYTE kSrcCopy = 0xCC;

// Takes a long long so that sums of coordinates cannot overflow before they are limited.
int Clamp(long long v, int low, int high) { return static_cast<int>(std::clamp<long long>(v, low, high)); }

// An empty box is replaced, not joined; joining an empty box at (0, 0) would stretch the result to
// that corner.
void Unite(RECT& box, int left, int top, int right, int bottom) {
    if (box.left >= box.right) {
        box = {left, top, right, bottom};
        return;
    }
    box = {std::min(box.left, left), std::min(box.top, top), std::max(box.right, right),
           std::max(box.bottom, bottom)};
}

// The settings of one transfer. Callers choose the mode and the transparent value; Run works out
// nearestX, nearestY and plainCopy itself, so what they pass for those is overwritten.
struct Blitter::Job {
    int mode;
    bool transparent;
    Pixel transparentValue;
    bool nearestX;
    bool nearestY;
    bool plainCopy;  // same size, same kind of surface, SRCCOPY
};

// Maps destination pixel i, counted from the axis start, to a half-open range of source pixels. A
// mirrored axis counts from the other end.
std::pair<int, int> Blitter::Axis::Range(int i, bool nearest) const {
    long long k = mirror ? dstCount - 1 - i : i;
    if (nearest) {
        // Takes the source pixel under the destination pixel's centre: 2 source pixels over 4 give
        // 0, 0, 1, 1.
        long long c = (2 * k + 1) * srcCount / (2LL * dstCount);
        return {static_cast<int>(srcStart + c), static_cast<int>(srcStart + c + 1)};
    }
    // Neighbouring ranges meet without gaps when shrinking: 5 source pixels over 2 give 0 to 2 and
    // 2 to 5, ends excluded.
    long long a = k * srcCount / dstCount, b = std::max(a + 1, (k + 1) * srcCount / dstCount);
    return {static_cast<int>(srcStart + a), static_cast<int>(srcStart + b)};
}

// A pattern the operation does not use is dropped, so that RunRow does not skip pixels where the
// pattern has no value.
Blitter::Blitter(const Target& target, Rop3 rop, const PaintSource* pattern)
    : target_(target), rop_(rop), pattern_(rop.UsesPattern() ? pattern : nullptr) {}

void Blitter::Stretch(const RECT& dst, const Source& source, int mode) {
    Run(dst, source, Job{mode, false, 0, true, true, false});
}

// COLORONCOLOR takes one source pixel for each destination pixel, so the comparison sees real
// source values and not blends.
void Blitter::Transparent(const RECT& dst, const Source& source, Pixel transparent) {
    Run(dst, source, Job{COLORONCOLOR, true, transparent & kPixelMask, true, true, false});
}

void Blitter::Run(const RECT& dst, const Source& source, const Job& baseJob) {
    // A reversed extent covers the pixels from its start back, start included.
    auto makeAxis = [](int d0, int d1, int s0, int s1) {
        bool mirror = false;
        // From 10 back to 5 becomes 6 to 11, which is pixels 6 to 10, mirrored. If source and
        // destination are both reversed, the two flips cancel out.
        if (d1 < d0) std::swap(d0, d1), ++d0, ++d1, mirror = !mirror;
        if (s1 < s0) std::swap(s0, s1), ++s0, ++s1, mirror = !mirror;
        return Axis{d0, d1 - d0, s0, s1 - s0, mirror};
    };
    // Without a source the destination stands in for it, giving equal counts that pass the
    // emptiness test below.
    RECT src = source.surface ? source.rect : dst;
    Axis ax = makeAxis(dst.left, dst.right, src.left, src.right);
    Axis ay = makeAxis(dst.top, dst.bottom, src.top, src.bottom);
    // This also keeps Range from dividing by zero.
    if (ax.dstCount == 0 || ay.dstCount == 0 || ax.srcCount == 0 || ay.srcCount == 0) return;
    Job job = baseJob;
    // Pixels are combined only along an axis that shrinks; the two axes are decided separately.
    job.nearestX = job.transparent || job.mode == COLORONCOLOR || ax.srcCount <= ax.dstCount;
    job.nearestY = job.transparent || job.mode == COLORONCOLOR || ay.srcCount <= ay.dstCount;
    // Whole rows can be moved as memory only if no pixel changes value, size or order, hence the
    // long list of conditions.
    job.plainCopy = source.surface != nullptr && rop_.Table() == detail::kSrcCopy && !job.transparent &&
                    !ax.mirror && !ay.mirror && ax.srcCount == ax.dstCount && ay.srcCount == ay.dstCount &&
                    source.surface->IsMonochrome() == target_.surface.IsMonochrome();
    // Rows a plain copy within one surface moves down are written bottom
    // up, so that each is read before it is written over; rows moved
    // sideways only are safe when no row holds two spans.
    const auto& bands = target_.clip.Bands();
    // How many surface rows below its source a row is written. The target's origin counts, as dst
    // is relative to it and the source rectangle is not.
    const int down = target_.origin.y + ay.dstStart - ay.srcStart;
    // memmove copes with overlap inside one span, but writing one span could destroy the source of
    // the next in the same row.
    const bool oneSpanRows =
        std::all_of(bands.begin(), bands.end(), [](const auto& band) { return band.spans.size() <= 1; });
    const bool inPlace = job.plainCopy && (down != 0 || oneSpanRows);
    if (source.surface == &target_.surface && !inPlace) {
        // Reading and writing one surface: work from a copy of the source.
        RECT r = source.rect;
        RECT area{std::max(0, std::min(r.left, r.right)), std::max(0, std::min(r.top, r.bottom)),
                  std::min(source.surface->Width(), std::max(r.left, r.right)),
                  std::min(source.surface->Height(), std::max(r.top, r.bottom))};
        auto copy =
            Surface::Create(area.right - area.left, area.bottom - area.top, source.surface->IsMonochrome());
        // Without a copy nothing is drawn.
        if (!copy) return;
        for (int y = 0; y < copy->Height(); ++y) {
            std::memcpy(copy->Row(y), source.surface->Row(y + area.top) + area.left,
                        copy->Width() * sizeof(Pixel));
        }
        // Shifted but not cut, so scale and direction stay the same and parts outside the surface
        // still yield no pixels. The copy is a different surface, so the nested Run does not copy
        // again.
        Source moved{copy.get(),
                     {r.left - area.left, r.top - area.top, r.right - area.left, r.bottom - area.top},
                     source.background};
        Run(dst, moved, baseJob);
        return;
    }
    RECT bounds = target_.clip.Bounds();
    RECT box{std::max(ax.dstStart, bounds.left), std::max(ay.dstStart, bounds.top),
             std::min(ax.dstStart + ax.dstCount, bounds.right),
             std::min(ay.dstStart + ay.dstCount, bounds.bottom)};
    if (box.left >= box.right || box.top >= box.bottom) return;
    // A plain copy moves whole rows and needs no column map.
    std::vector<std::pair<int, int>> cols;
    if (!job.plainCopy) {
        cols.reserve(box.right - box.left);
        // cols[0] belongs to box.left; RunRow computes the same start again as colBase, and the
        // two must agree.
        for (int x = box.left; x < box.right; ++x) cols.push_back(ax.Range(x - ax.dstStart, job.nearestX));
    }
    // Moving down, the bands are taken in reverse as well as the rows within them.
    const bool bottomUp = source.surface == &target_.surface && down > 0;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const auto& band = bands[bottomUp ? bands.size() - 1 - b : b];
        int top = std::max(band.top, box.top), bottom = std::min(band.bottom, box.bottom);
        if (top >= bottom) continue;
        // Row by row across the spans: a span's source may lie beside it.
        for (int k = 0; k < bottom - top; ++k) {
            const int y = bottomUp ? bottom - 1 - k : top + k;
            for (const auto& span : band.spans) {
                int left = std::max(span.left, box.left), right = std::min(span.right, box.right);
                if (left < right) RunRow(y, left, right, ax, ay, cols, source, job);
            }
        }
        for (const auto& span : band.spans) {
            int left = std::max(span.left, box.left), right = std::min(span.right, box.right);
            // Counts the whole clipped span, even where pixels were skipped, so touched_ may be
            // larger than what changed.
            if (left < right) detail::Unite(touched_, left, top, right, bottom);
        }
    }
}

void Blitter::RunRow(int y, int left, int right, const Axis& ax, const Axis& ay,
                     const std::vector<std::pair<int, int>>& cols, const Source& source, const Job& job) {
    // Shifted by the origin so that the row can be indexed with destination coordinates.
    Pixel* row = target_.surface.Row(y + target_.origin.y) + target_.origin.x;
    auto rows = ay.Range(y - ay.dstStart, job.nearestY);
    int colBase = std::max(ax.dstStart, target_.clip.Bounds().left);
    if (job.plainCopy) {
        if (rows.first < 0 || rows.first >= source.surface->Height()) return;
        // Destination pixels whose source lies outside the surface keep their value. For pixels 0
        // to 20 with the source starting at -5, from is 0, to is at most 15 and writing starts at
        // x = 5.
        int from = detail::Clamp(static_cast<long long>(left) + ax.srcStart - ax.dstStart, 0,
                                      source.surface->Width());
        int to = detail::Clamp(static_cast<long long>(right) + ax.srcStart - ax.dstStart, 0,
                                    source.surface->Width());
        if (from >= to) return;
        int x = from - ax.srcStart + ax.dstStart;
        // memmove, because source and destination may overlap in one row.
        std::memmove(row + x, source.surface->Row(rows.first) + from, (to - from) * sizeof(Pixel));
        return;
    }
    for (int x = left; x < right; ++x) {
        Pixel s = 0, p = 0;
        // A pixel without a source value is left as it is; without a source surface, s stays 0.
        if (source.surface != nullptr && !Sample(source, rows, cols[x - colBase], job, s)) continue;
        if (pattern_ != nullptr && !pattern_->At(x, y, p)) continue;
        row[x] = rop_.Apply(p, s, row[x]);
    }
}

bool Blitter::Sample(const Source& source, std::pair<int, int> rows, std::pair<int, int> cols, const Job& job,
                     Pixel& out) const {
    const Surface& surface = *source.surface;
    int r0 = std::max(rows.first, 0), r1 = std::min(rows.second, surface.Height());
    int c0 = std::max(cols.first, 0), c1 = std::min(cols.second, surface.Width());
    // A range partly outside the surface is sampled from the part inside.
    if (r0 >= r1 || c0 >= c1) return false;
    if (r1 - r0 == 1 && c1 - c0 == 1) {
        Pixel raw = surface.Row(r0)[c0];
        // Compared before conversion, so the transparent value is one of the source's own pixel
        // values.
        if (job.transparent && raw == job.transparentValue) return false;
        out = Convert(raw, source);
        return true;
    }
    // BLACKONWHITE combines with AND and must start from all ones; WHITEONBLACK combines with OR
    // and starts from 0.
    Pixel combined = job.mode == BLACKONWHITE ? kPixelMask : 0;
    unsigned long long sum[3] = {0, 0, 0};
    for (int r = r0; r < r1; ++r) {
        const Pixel* row = surface.Row(r);
        for (int c = c0; c < c1; ++c) {
            Pixel p = Convert(row[c], source);
            if (job.mode == BLACKONWHITE) combined &= p;
            if (job.mode == WHITEONBLACK) combined |= p;
            sum[0] += (p >> 16) & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += p & 0xFF;
        }
    }
    if (job.mode == HALFTONE) {
        // Not zero, since empty ranges have returned above. Channels are averaged separately and
        // rounded down: 255 and 0 give 127.
        unsigned long long n = static_cast<unsigned long long>(r1 - r0) * (c1 - c0);
        combined = static_cast<Pixel>(((sum[0] / n) << 16) | ((sum[1] / n) << 8) | (sum[2] / n));
        // An average of black and white is a grey, which a monochrome target cannot hold.
        if (target_.surface.IsMonochrome()) combined = ToMonoPixel(combined);
    }
    out = combined;
    return true;
}

Pixel Blitter::Convert(Pixel p, const Source& source) const {
    bool fromMono = source.surface->IsMonochrome(), toMono = target_.surface.IsMonochrome();
    // Going to colour, set pixels take the target's background colour and clear ones its text
    // colour.
    if (fromMono && !toMono) return p != 0 ? target_.background : target_.text;
    // Going to monochrome, pixels of the source's background colour turn white and the others
    // black.
    if (!fromMono && toMono) return (p & kPixelMask) == (source.background & kPixelMask) ? kWhitePixel : 0;
    return p;
}

}  // namespace plat::detail
