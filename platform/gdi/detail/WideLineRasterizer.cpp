#include "platform/gdi/detail/WideLineRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::detail {

namespace {

// Where a pixel's centre is sampled: off its exact middle, so that a
// centre on the outline's edge falls to one side of it.
constexpr double kBiasX = 1.0 / 512, kBiasY = 1.0 / 1024;

}  // namespace

// Along a row, u from the start: its projection on the segment lies in
// [0, length2] (dx * u + dy * v) and its distance from the segment's line
// within the radius (dy * u - dx * v within radius * length). A condition
// without u bounds v instead.
WideLineRasterizer::Segment::Segment(POINT a, POINT b, double radius)
    : ax(a.x), ay(a.y), bx(b.x), by(b.y), bandFrom(1), bandTo(0), low{}, lowRise{}, high{}, highRise{} {
    constexpr double kAll = std::numeric_limits<double>::infinity();
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    if (length2 == 0) return;
    bandFrom = -kAll;
    bandTo = kAll;
    // k * u + rise * v in [from, to].
    auto condition = [&](int i, double k, double rise, double from, double to) {
        if (k == 0) {
            low[i] = -kAll;
            high[i] = kAll;
            bandFrom = std::min(from, to) / rise;
            bandTo = std::max(from, to) / rise;
            if (bandFrom > bandTo) std::swap(bandFrom, bandTo);
            return;
        }
        if (k < 0) std::swap(from, to);
        low[i] = from / k;
        high[i] = to / k;
        lowRise[i] = highRise[i] = -rise / k;
    };
    const double reach = radius * std::sqrt(length2);
    condition(0, dx, dy, 0, length2);
    condition(1, dy, -dx, -reach, reach);
}

void WideLineRasterizer::Rows(const Segment& s, int& first, int& last) const {
    const double top = std::min(s.ay, s.by) - radius_ - kBiasY, bottom = std::max(s.ay, s.by) + radius_ - kBiasY;
    first = static_cast<int>(std::max<double>(window_.top, std::ceil(top)));
    last = static_cast<int>(std::min<double>(window_.bottom, std::floor(bottom) + 1));
}

// The outline is convex (the segment widened by a disc), so its row is
// one range: the hull of the ranges of the discs at the ends and of the
// band between them.
bool WideLineRasterizer::Span(const Segment& s, int y, RegionData::Span& span) const {
    const double sampleY = y + kBiasY, r2 = radius_ * radius_;
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const auto& [x, y0] : {std::pair{s.ax, s.ay}, std::pair{s.bx, s.by}}) {
        const double d = sampleY - y0, rest = r2 - d * d;
        if (rest < 0) continue;
        const double half = std::sqrt(rest);
        low = std::min(low, x - half);
        high = std::max(high, x + half);
    }
    const double v = sampleY - s.ay;
    if (v >= s.bandFrom && v <= s.bandTo) {
        const double from = std::max(s.low[0] + s.lowRise[0] * v, s.low[1] + s.lowRise[1] * v);
        const double to = std::min(s.high[0] + s.highRise[0] * v, s.high[1] + s.highRise[1] * v);
        if (from <= to) {
            low = std::min(low, s.ax + from);
            high = std::max(high, s.ax + to);
        }
    }
    if (low > high) return false;
    const double left = std::max<double>(window_.left, std::ceil(low - kBiasX));
    const double right = std::min<double>(window_.right, std::floor(high - kBiasX) + 1);
    if (left >= right) return false;
    span = {static_cast<int>(left), static_cast<int>(right)};
    return true;
}

void WideLineRasterizer::Stroke(const std::vector<POINT>& points, bool closed, const RowSink& sink) const {
    if (points.empty() || radius_ <= 0 || window_.left >= window_.right || window_.top >= window_.bottom) return;
    const std::size_t count = points.size() < 2 ? 1 : closed && points.size() > 2 ? points.size() : points.size() - 1;
    auto segment = [&](std::size_t i) { return Segment(points[i], points[(i + 1) % points.size()], radius_); };
    std::vector<RegionData::Span> row(1);
    int first = 0, last = 0;
    if (count == 1) {
        // One segment: one span a row, already in order.
        const Segment s = segment(0);
        Rows(s, first, last);
        for (int y = first; y < last; ++y) {
            if (Span(s, y, row[0])) sink(y, row);
        }
        return;
    }
    std::vector<RowSpan> spans;
    int top = window_.bottom, bottom = window_.top;
    for (std::size_t i = 0; i < count; ++i) {
        const Segment s = segment(i);
        Rows(s, first, last);
        RegionData::Span span{};
        for (int y = first; y < last; ++y) {
            if (Span(s, y, span)) spans.push_back({y, span});
        }
        top = std::min(top, first);
        bottom = std::max(bottom, last);
    }
    if (spans.empty()) return;
    // Spans put in row order by counting (the segments of a polyline
    // share rows), then sorted within each row.
    std::vector<std::size_t> starts(static_cast<std::size_t>(bottom - top) + 1, 0);
    for (const auto& one : spans) ++starts[one.y - top + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::vector<RegionData::Span> ordered(spans.size());
    {
        std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
        for (const auto& one : spans) ordered[next[one.y - top]++] = one.span;
    }
    for (int y = top; y < bottom; ++y) {
        const auto from = ordered.begin() + starts[y - top], to = ordered.begin() + starts[y - top + 1];
        if (from == to) continue;
        std::sort(from, to, [](const RegionData::Span& a, const RegionData::Span& b) { return a.left < b.left; });
        // Joins overlapping and touching spans.
        row.assign(1, *from);
        for (auto span = from + 1; span != to; ++span) {
            if (span->left <= row.back().right) {
                row.back().right = std::max(row.back().right, span->right);
            } else {
                row.push_back(*span);
            }
        }
        sink(y, row);
    }
}

}  // namespace plat::detail
