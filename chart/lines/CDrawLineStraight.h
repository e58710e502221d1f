#pragma once
// The straight line ("直线"): the segment through the two points run on
// to the plot's edges both ways.

#include "chart/lines/CDrawLineSegment.h"

class CDrawLineStraight : public CDrawLineSegment {
    DECLARE_DYNAMIC(CDrawLineStraight)
public:
    CDrawLineStraight(const RECT& rect, CKxMinuteFigure* owner);
};
