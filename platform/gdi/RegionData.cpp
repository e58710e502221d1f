/*
 * Holds a set of pixels as horizontal bands from top to bottom, each with spans from left to
 * right; right and bottom edges are exclusive. Combine cuts both operands at every band edge,
 * merges the spans of each strip, and appends the strips in order. Appending joins touching bands
 * with equal spans, which keeps the form compact and lets equality compare bands directly.
 * Searches and early exits rely on the sorted order.
 */
#include "platform/gdi/RegionData.h"

#include <algorithm>
#include <iterator>

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/detail/GdiLimits.h"

namespace plat {
namespace detail {

using Spans = std::vector<RegionData::Span>;

bool Evaluate(RegionData::Op op, bool inA, bool inB) {
    switch (op) {
        case RegionData::Op::And: return inA && inB;
        case RegionData::Op::Or: return inA || inB;
        case RegionData::Op::Xor: return inA != inB;
        case RegionData::Op::Diff: return inA && !inB;
    }
    return false;
}

// Sorted spans give sorted edges, which std::merge in CombineSpans requires.
std::vector<int> Edges(const Spans& spans) {
    std::vector<int> edges;
    edges.reserve(spans.size() * 2);
    for (const auto& s : spans) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    return edges;
}

// `index` only moves forward, so a caller must ask with rising x. A span ending at x is skipped
// because its right edge is exclusive.
bool Covers(const Spans& spans, std::size_t& index, int x) {
    while (index < spans.size() && spans[index].right <= x) ++index;
    return index < spans.size() && spans[index].left <= x;
}

// Cuts the line at every edge of both lists; between two neighbouring cuts, membership cannot
// change, so testing the left end decides the piece. For {0,10} Xor {5,15} the cuts are 0, 5, 10,
// 15 and the result is {0,5}, {10,15}.
Spans CombineSpans(const Spans& a, const Spans& b, RegionData::Op op) {
    std::vector<int> ea = Edges(a), eb = Edges(b), edges;
    std::merge(ea.begin(), ea.end(), eb.begin(), eb.end(), std::back_inserter(edges));
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Spans out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        int x0 = edges[k], x1 = edges[k + 1];
        bool inA = Covers(a, ia, x0), inB = Covers(b, ib, x0);
        if (!Evaluate(op, inA, inB)) continue;
        // Joins touching pieces, so {0,10} Or {5,15} comes out as {0,15} and not as three spans.
        if (!out.empty() && out.back().right == x0) {
            out.back().right = x1;
        } else {
            out.push_back({x0, x1});
        }
    }
    return out;
}

// The vertical counterpart of Covers, also needing rising y. Null means y lies in a gap between
// bands or outside them; otherwise the pointer refers into `bands`.
const Spans* BandAt(const std::vector<RegionData::Band>& bands, std::size_t& index, int y) {
    while (index < bands.size() && bands[index].bottom <= y) ++index;
    if (index < bands.size() && bands[index].top <= y) return &bands[index].spans;
    return nullptr;
}

}  // namespace detail

RegionData::RegionData(const RECT& rect) {
    // Empty or inverted rectangles leave no bands, which Combine relies on for rectangles that do
    // not meet.
    if (rect.left < rect.right && rect.top < rect.bottom) {
        bands_.push_back({rect.top, rect.bottom, {{rect.left, rect.right}}});
    }
}

RegionData RegionData::FromRows(int top, const std::vector<std::vector<Span>>& rows) {
    RegionData result;
    for (std::size_t i = 0; i < rows.size(); ++i) result.AppendRow(top + static_cast<int>(i), rows[i]);
    return result;
}

void RegionData::AppendRow(int y, const std::vector<Span>& spans) {
    // An empty row is stored as a gap, so every stored band has a span and Bounds may use front()
    // and back().
    if (spans.empty()) return;
    if (!bands_.empty() && bands_.back().bottom == y && bands_.back().spans == spans) {
        bands_.back().bottom = y + 1;
        return;
    }
    bands_.push_back({y, y + 1, spans});
}

int RegionData::Kind() const {
    if (IsEmpty()) return NULLREGION;
    return IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

RECT RegionData::Bounds() const {
    if (IsEmpty()) return {};
    RECT box{bands_.front().spans.front().left, bands_.front().top, bands_.front().spans.back().right,
             bands_.back().bottom};
    // Top and bottom come from the first and last band, but any band may reach furthest left or
    // right.
    for (const auto& band : bands_) {
        box.left = std::min(box.left, band.spans.front().left);
        box.right = std::max(box.right, band.spans.back().right);
    }
    return box;
}

bool RegionData::Contains(int x, int y) const {
    // Finds the first band whose bottom is below y, then checks its top. With bands 0..5 and
    // 8..10, y = 5 finds the second band, whose top 8 shows that y is in the gap.
    auto band =
        std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (band == bands_.end() || band->top > y) return false;
    auto span = std::upper_bound(band->spans.begin(), band->spans.end(), x,
                                 [](int v, const Span& s) { return v < s.right; });
    return span != band->spans.end() && span->left <= x;
}

bool RegionData::Intersects(const RECT& rect) const {
    for (const auto& band : bands_) {
        if (band.bottom <= rect.top) continue;
        // Later bands start lower still, so none can meet the rectangle.
        if (band.top >= rect.bottom) break;
        for (const auto& span : band.spans) {
            if (span.right > rect.left && span.left < rect.right) return true;
        }
    }
    return false;
}

std::vector<RECT> RegionData::Rects() const {
    std::vector<RECT> rects;
    for (const auto& band : bands_) {
        for (const auto& span : band.spans) rects.push_back({span.left, band.top, span.right, band.bottom});
    }
    return rects;
}

void RegionData::Offset(int dx, int dy) {
    for (auto& band : bands_) {
        // The sum is formed in long long, so a large offset cannot overflow int before ClampCoord.
        band.top = detail::ClampCoord(static_cast<long long>(band.top) + dy);
        band.bottom = detail::ClampCoord(static_cast<long long>(band.bottom) + dy);
        for (auto& span : band.spans) {
            span.left = detail::ClampCoord(static_cast<long long>(span.left) + dx);
            span.right = detail::ClampCoord(static_cast<long long>(span.right) + dx);
        }
    }
}

RegionData RegionData::Shifted(int dx, int dy) const {
    RegionData copy(*this);
    copy.Offset(dx, dy);
    return copy;
}

RegionData RegionData::Combine(const RegionData& other, Op op) const {
    // Clips and bounds are mostly rectangles, which meet in a rectangle.
    if (op == Op::And && IsRect() && other.IsRect()) {
        const RECT a = Bounds();
        const RECT b = other.Bounds();
        // Rectangles that do not meet give left >= right or top >= bottom here, which the
        // constructor turns into an empty region.
        return RegionData(RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                               std::min(a.bottom, b.bottom)});
    }
    // Every band edge of both regions. Neither region changes between neighbouring values, so one
    // span merge settles each strip: bands 0..10 and 5..15 give strips 0..5, 5..10 and 10..15.
    std::vector<int> ys;
    for (const auto* source : {this, &other}) {
        for (const auto& band : source->bands_) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const detail::Spans none;
    RegionData result;
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const auto* a = detail::BandAt(bands_, ia, ys[k]);
        const auto* b = detail::BandAt(other.bands_, ib, ys[k]);
        // A region without a band here counts as having no spans, so Or, Xor and Diff still keep
        // what the other contributes.
        auto spans = detail::CombineSpans(a ? *a : none, b ? *b : none, op);
        if (!spans.empty()) result.AppendBand(ys[k], ys[k + 1], std::move(spans));
    }
    return result;
}

RegionData RegionData::Frame(int width, int height) const {
    RegionData inner(*this);
    // Each distance is tested, not just the largest, because a hole narrower than `width` could
    // otherwise be stepped over.
    for (int k = 1; k <= width; ++k) {
        inner = inner.Intersect(Shifted(k, 0)).Intersect(Shifted(-k, 0));
    }
    for (int k = 1; k <= height; ++k) {
        inner = inner.Intersect(Shifted(0, k)).Intersect(Shifted(0, -k));
    }
    return Subtract(inner);
}

// Compares structure, so it relies on equal pixel sets being stored with the same bands and spans.
bool operator==(const RegionData& a, const RegionData& b) {
    if (a.bands_.size() != b.bands_.size()) return false;
    for (std::size_t i = 0; i < a.bands_.size(); ++i) {
        const auto& x = a.bands_[i];
        const auto& y = b.bands_[i];
        if (x.top != y.top || x.bottom != y.bottom || x.spans != y.spans) return false;
    }
    return true;
}

void RegionData::AppendBand(int top, int bottom, std::vector<Span> spans) {
    // Joins strips that Combine cut only because the other region had an edge there.
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back({top, bottom, std::move(spans)});
}

}  // namespace plat
