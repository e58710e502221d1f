#pragma once
// The pixels of a polyline drawn with a wide pen: those whose centres lie
// within half the pen's width of the line through the points' pixel
// centres, so ends and joins are round. A centre exactly on the edge
// belongs to the line where the edge faces up or left (centres are taken
// a hair below and right of the pixel's middle). Each row's spans come
// straight from the segments' outlines: no mask, and only rows inside
// the window are computed, so a row costs its spans.

#include <functional>
#include <vector>

#include "platform/gdi/RegionData.h"

namespace plat::detail {

class WideLineRasterizer {
public:
    // Takes the pixels row by row, top down: row y and its sorted,
    // disjoint spans (never empty).
    using RowSink = std::function<void(int y, const std::vector<RegionData::Span>& spans)>;

    WideLineRasterizer(const RECT& window, int width) : window_(window), radius_(width / 2.0) {}

    // A closed polyline returns to its first point.
    void Stroke(const std::vector<POINT>& points, bool closed, const RowSink& sink) const;

private:
    // A segment and the range of its band (the part between the end
    // discs) along each row: from max(low[i] + lowRise[i] * v) to
    // min(high[i] + highRise[i] * v), where v is the row's height over the
    // start, for v in [bandFrom, bandTo].
    struct Segment {
        Segment(POINT a, POINT b, double radius);
        double ax, ay, bx, by;
        double bandFrom, bandTo;
        double low[2], lowRise[2], high[2], highRise[2];
    };
    struct RowSpan {
        int y;
        RegionData::Span span;
    };

    // Rows of the window the segment's outline may reach, [first, last).
    void Rows(const Segment& s, int& first, int& last) const;
    // The pixels of the segment's outline in row y, clipped to the window.
    bool Span(const Segment& s, int y, RegionData::Span& span) const;

    RECT window_;
    double radius_;
};

}  // namespace plat::detail
