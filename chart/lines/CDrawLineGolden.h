#pragma once
// The golden section ("黄金分割线"): level lines at the golden ratios of
// the move from point 1 to point 2 (1.618 and 2.618 beyond point 2),
// labelled with the ratio. Its level handles move the whole tool, so its
// levels are not dragged.

#include "chart/lines/CDrawLinePercent.h"

class CDrawLineGolden : public CDrawLinePercent {
    DECLARE_DYNAMIC(CDrawLineGolden)
public:
    CDrawLineGolden(const RECT& rect, CKxMinuteFigure* owner);

    // A level handle keeps the point as the start of the move.
    int HitTestHandle(int x, int y, CKxView* view, int selecting = 0, UINT extra = 0) override;
    HCURSOR GetHandleCursor(int handle) const override;
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;

protected:
    CString LevelLabel(double level) const override;
};
