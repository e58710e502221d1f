#pragma once
// Linear regression ("线性回归"): the least-squares line through the
// closes of the bars between the two points. The fit runs only when the
// tool is placed or dragged, never on loading or drawing, so a stored
// tool shows its stored line until it is moved. On a figure without bars
// it is the plain line between its points.

#include <span>

#include "chart/figure/CDrawLineTool.h"

struct KLineRecord;

class CDrawLineRegression : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineRegression)
public:
    CDrawLineRegression(const RECT& rect, CKxMinuteFigure* owner);

    // The record, then the fitted line's points.
    void Serialize(CArchive& ar) override;
    void CopyLine(const CDrawLineTool& source) override;
    // Keeps no range and does not snap.
    int SetRect(const RECT& rect, CKxView* view) override;
    int GetHandleCount() const override { return 2; }
    // The ends of the fitted line, or the points when it misses the plot.
    CPoint GetHandlePoint(int handle) const override;
    HCURSOR GetHandleCursor(int handle) const override;
    // The common move, then the fit.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    void EditProperties(int handle, CKxView* view) override;
    PixelSegment GetSegment(int index) const override;
    void DrawShape(CDC* dc) override;
    // Fits the line to the closes between the points: their values become
    // the fitted values at the first and last bar. A span of one bar or
    // less puts point 2 on point 1.
    virtual void Recalculate();

    const LineAnchors& GetFittedLine() const { return m_fitted; }

protected:
    CDrawLineRegression(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key);

    // What a fit found: the bars it spans and the line over them.
    struct Fit {
        int first = 0;
        int count = 0;
        double slope = 0.0;
        double intercept = 0.0;
    };
    // Steps of the fit shared with the band: false when nothing was
    // fitted (no bars, a span collapsed, fewer than two bars).
    bool FitCloses(std::span<const KLineRecord>* bars, Fit* fit);
    static void StoreLine(CArchive& ar, LineAnchors& line);
    // The line's segment; empty while both its ends are one point.
    PixelSegment PlainSegment(const LineAnchors& line, DWORD flags) const;

    LineAnchors m_fitted;
    LPCTSTR m_key;
};
