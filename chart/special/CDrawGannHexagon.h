#pragma once
// The Gann hexagon ("[江恩六角]"): sixteen concentric hexagons around the
// centre of the drawing area, their sides numbered counter-clockwise (1 to
// 720 on the inner fifteen rings), twelve month spokes ("21/3" at 0
// degrees), a cross and a triangle in the direction of a date of the
// yearly cycle, the number start price x coefficient in red, and the
// numbers the user framed with a double click.

#include <array>

#include "chart/special/CDrawGannBase.h"
#include "chart/special/GannHexRing.h"
#include "chart/special/GannParams.h"

class CDrawGannHexagon : public CDrawGannBase {
    DECLARE_DYNCREATE(CDrawGannHexagon)
public:
    static constexpr DWORD kObjectId = 30075;
    static constexpr int kRings = 16;
    static constexpr int kContextMenu = 26090;
    static constexpr int kDialogCode = kGannHexagonDialogCode;

    CDrawGannHexagon();
    ~CDrawGannHexagon() override;

    int EditParams() override;
    // Cycles the mark of the number under the point.
    int SelectAt(int flag, CPoint point) override;
    // No data tip.
    int GetTipText(ChartTip* tip, int value, CPoint point) override;
    CString GetTitleText() const override;
    CPoint GetOrigin() const override { return m_ptCentre + m_ptPan; }
    int GetContextMenuId(int x, int y) override;
    int Recalc() override;
    void Draw(CDC* dc, const RECT& clip) override;

    const GannHexRing& Ring(int index) const { return m_rings[static_cast<std::size_t>(index)]; }
    CPoint GetCentre() const { return m_ptCentre; }
    int GetRadius() const { return m_nRadius; }
    int GetDateAngle() const { return m_nDateAngle; }
    void SetCoefficient(float coefficient) { m_fStep = coefficient; }
    void SetDate(int date) { m_nDate = date; }
    // 30 x month + day - 111: 21 March gives 0.
    static int DateAngleOf(int date);

private:
    void MakeCellFont();
    void DrawSpokes(CDC* dc);
    // The cross of the date and the triangle's two further rays.
    void DrawDateRays(CDC* dc);

    std::array<GannHexRing, kRings> m_rings;
    CPoint m_ptCentre;
    int m_nRadius = 0;
    int m_nDateAngle = 0;
};
