#pragma once
// An outline to rasterise, in continuous device coordinates: the centre
// of pixel (x, y) is (x + 0.5, y + 0.5).

#include <vector>

#include "platform/base/WinStructs.h"

namespace plat::detail {

class ShapePath {
public:
    struct Element {
        enum Kind { Move, Line, Arc, Close } kind;
        double v[6];
    };

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // An elliptic arc around (cx, cy) from parameter angle `from` to `to`
    // (radians, y downward), counter-clockwise on screen; a line joins it
    // to the current point.
    void ArcNegative(double cx, double cy, double rx, double ry, double from, double to);
    void Close();
    // A line through the centres of the given pixels.
    void Polyline(const std::vector<POINT>& points, bool closed);
    // The whole ellipse inscribed in the box.
    void Ellipse(double left, double top, double right, double bottom);
    // A box with elliptic corners of radii (rx, ry), limited to half the box.
    void RoundRect(double left, double top, double right, double bottom, double rx, double ry);

    bool IsEmpty() const { return elements_.empty(); }
    const std::vector<Element>& Elements() const { return elements_; }
    // Covers every point of the outline.
    RECT Bounds() const;

private:
    void Extend(double x, double y);

    std::vector<Element> elements_;
    bool hasBounds_ = false;
    double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

}  // namespace plat::detail
