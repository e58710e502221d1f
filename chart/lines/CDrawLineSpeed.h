#pragma once
// Speed-resistance lines ("阻速线"): the line from point 1 through point 2
// and a fan from point 1 through each level's height at point 2's bar,
// all run on beyond point 2. The segments keep the Gann lines' numbers.

#include "chart/lines/CDrawLineGann.h"

class CDrawLineSpeed : public CDrawLineGann {
    DECLARE_DYNAMIC(CDrawLineSpeed)
public:
    CDrawLineSpeed(const RECT& rect, CKxMinuteFigure* owner);

    HCURSOR GetHandleCursor(int handle) const override;
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    // Only the fan to point 2's bar and the main line.
    PixelSegment GetSegment(int index) const override;
};
