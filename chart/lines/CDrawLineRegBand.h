#pragma once
// The linear regression band ("线性回归带"): the fitted line and two
// parallels through the highest high above it and the lowest low below
// it over the bars of the span. The points become the band's corners. A
// new band shows only its line until its first fit.

#include "chart/lines/CDrawLineRegression.h"

class CDrawLineRegBand : public CDrawLineRegression {
    DECLARE_DYNAMIC(CDrawLineRegBand)
public:
    CDrawLineRegBand(const RECT& rect, CKxMinuteFigure* owner);

    // The record, the fitted line, the distances above and below, the
    // upper and the lower line.
    void Serialize(CArchive& ar) override;
    void CopyLine(const CDrawLineTool& source) override;
    // 1 the fitted line, 2 the upper line, 3 the lower one.
    PixelSegment GetSegment(int index) const override;
    // The lines in turn up to the first that misses the plot.
    void DrawShape(CDC* dc) override;
    void Recalculate() override;

    double GetAbove() const { return m_dAbove; }
    double GetBelow() const { return m_dBelow; }
    const LineAnchors& GetUpperLine() const { return m_upper; }
    const LineAnchors& GetLowerLine() const { return m_lower; }

protected:
    CDrawLineRegBand(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key);

    // The upper and lower lines run on with these flags.
    virtual DWORD OuterLineFlags() const { return 0; }

    double m_dAbove = 0.0;
    double m_dBelow = 0.0;
    LineAnchors m_upper{};
    LineAnchors m_lower{};
};
