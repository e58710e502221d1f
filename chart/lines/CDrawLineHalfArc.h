#pragma once
// The half-arc fan ("圆弧", menu "半圆弧"): the segment between the points
// and, centred on point 1, half circles at each positive level's share of
// its length; the upper halves when point 2 lies above point 1.

#include <array>

#include "chart/figure/CDrawLineTool.h"

class CDrawLineHalfArc : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineHalfArc)
public:
    // Only the first levels take part in the hit test.
    static constexpr int kHitLevels = 5;

    CDrawLineHalfArc(const RECT& rect, CKxMinuteFigure* owner);

    // The record, then the twelve levels and the radius.
    void Serialize(CArchive& ar) override;
    void CopyLine(const CDrawLineTool& source) override;
    int GetHandleCount() const override;
    // The points; (-1, -1) for the others.
    CPoint GetHandlePoint(int handle) const override;
    HCURSOR GetHandleCursor(int handle) const override { return TwoPointCursor(handle); }
    // Handles, the segment, then the first five circles.
    int HitTestHandle(int x, int y, CKxView* view, int selecting = 0, UINT extra = 0) override;
    // The common move; the radius becomes the points' new distance.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    void EditProperties(int handle, CKxView* view) override;
    // 1 and 2 the segment between the points; the others are empty.
    PixelSegment GetSegment(int index) const override;
    void DrawShape(CDC* dc) override;

    const std::array<double, kLevelCount>& GetLevels() const { return m_levels; }
    double GetRadius() const { return m_radius; }

private:
    int PositiveLevels() const;

    std::array<double, kLevelCount> m_levels{0.666666, 0.611111, 0.5, 0.388888, 0.333333};
    double m_radius = 1.0;
};
