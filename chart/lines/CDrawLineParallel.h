#pragma once
// Parallel lines ("平行线"): the main line through the two points and, at
// a signed pixel distance from it, one parallel (handle 3), plus one more
// at each positive level's share of that distance (handles 4-15). Every
// parallel runs across the whole plot; a level dragged across the main
// line drops out.

#include <array>

#include "chart/figure/CDrawLineTool.h"

class CDrawLineParallel : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineParallel)
public:
    static constexpr int kStartDistance = 20;

    CDrawLineParallel(const RECT& rect, CKxMinuteFigure* owner);

    // The record, then the twelve levels and the distance.
    void Serialize(CArchive& ar) override;
    void CopyLine(const CDrawLineTool& source) override;
    // Keeps no range and snaps the points to whole bars.
    int SetRect(const RECT& rect, CKxView* view) override;
    // As the base, without the chart font.
    void Draw(CDC* dc, const RECT& clip) override;
    // The points and the parallels' handles.
    int GetHandleCount() const override;
    // (-1, -1) for a parallel's handle outside the plot and for any other.
    CPoint GetHandlePoint(int handle) const override;
    HCURSOR GetHandleCursor(int handle) const override;
    // Handle 3 sets the distance, a level's handle the level; nothing for
    // a mouse point outside the plot.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    void EditProperties(int handle, CKxView* view) override;
    // 1 and 2 the main line; others the parallel through that handle.
    PixelSegment GetSegment(int index) const override;
    void DrawShape(CDC* dc) override;

    int GetDistance() const { return m_nDistance; }
    const std::array<double, kLevelCount>& GetLevels() const { return m_levels; }

private:
    PixelLine MainLine() const;
    // The parallel's handle at the signed distance from point 1.
    CPoint ParallelPoint(double distance) const;

    std::array<double, kLevelCount> m_levels{};
    int m_nDistance = kStartDistance;
};
