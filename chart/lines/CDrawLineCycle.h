#pragma once
// Cycle lines ("周期线"): vertical lines through both points and at the
// level multiples of the span from point 1, each spanning the plot's
// height; the line through point 2 is labelled with the span in bars.
// Line i from 3 on stands at level i - 2, so the first level's place is
// taken by point 2's line and the last positive level is not drawn.

#include "chart/lines/CDrawLineLevels.h"

class CDrawLineCycle : public CDrawLineLevels {
    DECLARE_DYNAMIC(CDrawLineCycle)
public:
    CDrawLineCycle(const RECT& rect, CKxMinuteFigure* owner);

    // Follows the anchors, then the lines without the chart font.
    void Draw(CDC* dc, const RECT& clip) override;
    int GetHandleCount() const override;
    CPoint GetHandlePoint(int handle) const override;
    HCURSOR GetHandleCursor(int handle) const override;
    PixelSegment GetSegment(int index) const override;
    void DrawShape(CDC* dc) override;

protected:
    CDrawLineCycle(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key, std::initializer_list<double> defaults);

    // The label of a line, empty for none.
    virtual CString ZoneLabel(int index) const;
};
