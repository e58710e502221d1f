#pragma once
// Draws lines with a device context's pen and mix mode. A pen one device
// pixel wide (or less) is drawn by our own line rasteriser, with its dash
// style carried from segment to segment; the gaps take the background
// colour in opaque mode. Wider pens are solid, with round ends and joins.

#include <vector>

#include "platform/gdi/detail/DeviceContext.h"

namespace plat::detail {

class PenStroker {
public:
    explicit PenStroker(DeviceContext& dc);

    bool IsNull() const { return null_; }
    bool IsCosmetic() const { return width_ <= 1; }
    bool IsInsideFrame() const { return insideFrame_; }
    // Device pixels.
    int Width() const { return width_; }

    // A polyline in device coordinates, each segment without its end
    // point; a closed one returns to its start. The dash pattern starts at
    // `*phase` when given (and `*phase` moves on), else afresh.
    void Stroke(const std::vector<POINT>& points, bool closed, long long* phase = nullptr);
    // The pixels Stroke touches, so a figure's fill can keep off them.
    RegionData Outline(const std::vector<POINT>& points, bool closed) const;
    // Paints pixels with the pen's colour (outlines of curves).
    void Paint(const RegionData& pixels);

private:
    void StrokeCosmetic(const std::vector<POINT>& points, bool closed, long long phase);
    void WalkPass(const std::vector<POINT>& points, bool closed, long long phase, const PaintSource& source,
                  bool dashes);
    RegionData WideOutline(const std::vector<POINT>& points, bool closed) const;
    void StrokeWide(const std::vector<POINT>& points, bool closed);
    bool IsDash(long long position) const;

    DeviceContext& dc_;
    bool null_ = true;
    bool insideFrame_ = false;
    int width_ = 1;
    const std::vector<int>* pattern_ = nullptr;
    int period_ = 0;
};

}  // namespace plat::detail
