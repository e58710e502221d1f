#pragma once
// Percent lines ("百分比线"): horizontal lines through both points and at
// each level's share of the move from point 1's value to point 2's, run
// across the plot, labelled with the level in percent. A level line's
// handle, where it meets point 2's bar, drags the level between the two
// points. The wave band and the golden section are drawn the same way.

#include "chart/lines/CDrawLineLevels.h"

class CDrawLinePercent : public CDrawLineLevels {
    DECLARE_DYNAMIC(CDrawLinePercent)
public:

    CDrawLinePercent(const RECT& rect, CKxMinuteFigure* owner);

    int GetHandleCount() const override;
    // Points 1 and 2, then (from the first level handle) where each level
    // line meets point 2's bar.
    CPoint GetHandlePoint(int handle) const override;
    HCURSOR GetHandleCursor(int handle) const override;
    // A level handle takes the mouse's share of the span between the
    // points' heights, strictly between them.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    // 1 and 2 through the points, 3 on the levels; a tool on one bar is
    // first widened to two.
    PixelSegment GetSegment(int index) const override;
    void DrawShape(CDC* dc) override;

protected:
    CDrawLinePercent(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key, std::initializer_list<double> defaults,
                     int firstLevelHandle, bool labelFirst);

    // The label of segment 3 and on.
    virtual CString LevelLabel(double level) const;
    // The handle of the level at point 2's bar; none when its line misses
    // the plot.
    CPoint LevelHandle(int level) const;
    // Level i's line (0-based), plain or with the tool's flags.
    PixelSegment LevelSegment(int level, DWORD flags) const;

    int m_nFirstLevelHandle;

private:
    // Point 2's bar when it shares point 1's.
    double SpanEnd() const;
    bool m_bLabelFirst;
};
