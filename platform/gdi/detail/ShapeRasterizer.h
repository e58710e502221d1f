#pragma once
// Turns outlines into pixel sets through Cairo without anti-aliasing: a
// pixel belongs to a shape when its centre lies inside. Only the part of
// a shape inside the window given at construction is computed.

#include <functional>
#include <vector>

#include "platform/gdi/RegionData.h"
#include "platform/gdi/detail/ShapePath.h"

namespace plat::detail {

class ShapeRasterizer {
public:
    // Takes the pixels row by row, top down: row y and its sorted,
    // disjoint spans (never empty).
    using RowSink = std::function<void(int y, const std::vector<RegionData::Span>& spans)>;

    explicit ShapeRasterizer(const RECT& window) : window_(window) {}

    // `fillMode` is ALTERNATE or WINDING.
    RegionData Fill(const ShapePath& path, int fillMode) const;
    // Round ends and joins, as a wide pen draws.
    RegionData Stroke(const ShapePath& path, double width) const;
    // The same pixels handed over as they are found.
    void Stroke(const ShapePath& path, double width, const RowSink& sink) const;

private:
    RegionData Render(const ShapePath& path, double lineWidth, int fillMode) const;
    void Render(const ShapePath& path, double lineWidth, int fillMode, const RowSink& sink) const;

    RECT window_;
};

}  // namespace plat::detail
