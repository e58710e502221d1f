#pragma once
// The columns of each row of a mask that a path may cover once Cairo has
// filled or stroked it: a bound built from the same coordinates Cairo is
// given, `margin` pixels wider than the path's lines and arcs. Reading
// and clearing only these columns keeps the cost of a shape to its ink
// rather than to its bounding box (a long slanted line).

#include <vector>

namespace plat::detail {

class MaskRows {
public:
    MaskRows(int width, int height, double margin);

    // A straight piece of the path (or a closing line), mask coordinates.
    void AddLine(double x0, double y0, double x1, double y1);
    // Anything inside the box.
    void AddBox(double left, double top, double right, double bottom);

    // Columns [Left, Right) of row y; empty when Left >= Right.
    int Left(int y) const { return left_[y]; }
    int Right(int y) const { return right_[y]; }

private:
    void Extend(int y, double from, double to);

    int width_;
    int height_;
    double margin_;
    std::vector<int> left_;
    std::vector<int> right_;
};

}  // namespace plat::detail
