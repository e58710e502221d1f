/*
 * Opens the segment at both ends through its start flags.
 */
#include "chart/lines/CDrawLineStraight.h"

IMPLEMENT_DYNAMIC(CDrawLineStraight, CDrawLineSegment)

CDrawLineStraight::CDrawLineStraight(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineSegment(rect, owner, "LongLine", kStyleLeftOpen | kStyleRightOpen) {}
