#pragma once
// A set of pixels as y-sorted bands of x-sorted spans (right and bottom
// exclusive). Bands never overlap and equal neighbours are merged, so two
// equal sets have equal data. Clip regions, region objects and rasterised
// shapes all use it.

#include <vector>

#include "platform/base/WinStructs.h"

namespace plat {

class RegionData {
public:
    struct Span {
        int left;
        int right;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int top;
        int bottom;
        std::vector<Span> spans;
    };
    enum class Op { And, Or, Xor, Diff };

    RegionData() = default;
    // Empty when the rectangle is empty (not normalised).
    explicit RegionData(const RECT& rect);
    // Rows of spans from `top` down; each row sorted and disjoint.
    static RegionData FromRows(int top, const std::vector<std::vector<Span>>& rows);
    // Adds row `y` (at or below every row so far) of sorted, disjoint
    // spans; an empty row adds nothing.
    void AppendRow(int y, const std::vector<Span>& spans);

    bool IsEmpty() const { return bands_.empty(); }
    bool IsRect() const { return bands_.size() == 1 && bands_[0].spans.size() == 1; }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    const std::vector<Band>& Bands() const { return bands_; }
    std::vector<RECT> Rects() const;

    void Offset(int dx, int dy);
    RegionData Combine(const RegionData& other, Op op) const;
    RegionData Intersect(const RegionData& other) const { return Combine(other, Op::And); }
    RegionData Union(const RegionData& other) const { return Combine(other, Op::Or); }
    RegionData Subtract(const RegionData& other) const { return Combine(other, Op::Diff); }
    // The pixels closer than `width` columns or `height` rows to the outside.
    RegionData Frame(int width, int height) const;

    friend bool operator==(const RegionData& a, const RegionData& b);

private:
    void AppendBand(int top, int bottom, std::vector<Span> spans);
    RegionData Shifted(int dx, int dy) const;

    std::vector<Band> bands_;
};

}  // namespace plat
