#pragma once
// A piece of a PixelLine between two end points in pixels; empty when all
// four end coordinates are 0 (neither drawn nor hit).

#include "chart/figure/PixelLine.h"

struct PixelSegment {
    PixelLine line;
    CPoint first{0, 0};
    CPoint second{0, 0};

    bool IsEmpty() const { return first == CPoint(0, 0) && second == CPoint(0, 0); }
};
