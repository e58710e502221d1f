#pragma once
// The intraday line of a market index. Its value axis is centred on the
// index's previous close and spans a whole number of percent of it above
// and below; on the lead pages it also draws the average line and the lead
// bars (rises minus falls) of its region's series. The series belong to
// the region (TrendSeries). The figure answers the run-time class of the K-line figure.

#include <cstdint>

#include "chart/core/CChartPainter.h"
#include "chart/kline/CDrawTechKLine.h"

class CKxView;
struct TrendSeries;
struct TrendUpdate;

class CDrawTMajorIndexTrend : public CDrawTechKLine {
public:
    static constexpr DWORD kPainterFlags =
        CChartPainter::kTopLabel | CChartPainter::kBottomLabel | CChartPainter::kPlainAxis | CChartPainter::kSolidEvenLines;
    static constexpr int kTopMargin = 20;
    // The lead bar that reaches from the middle row to the edge.
    static constexpr int kLeadBarScale = 200;
    // Beyond the scale the bars are drawn against this many times the
    // tallest one (the drawing height stands for the scale).
    static constexpr double kLeadBarRoom = 4.0;

    // Empty rectangles from the regions; flags go to the painter.
    CDrawTMajorIndexTrend(const RECT& rect, const RECT& margins, DWORD painterFlags);
    ~CDrawTMajorIndexTrend() override;

    // The series the figure draws, the region's; it outlives the figure.
    void SetTrendSeries(const TrendSeries* series) { m_pTrendSeries = series; }
    const TrendSeries* GetTrendSeries() const { return m_pTrendSeries; }
    // The series changed: the points, with the average line and the lead
    // bars when the update says so; asks the view to repaint. A count of 0
    // clears the figure.
    void SeriesChanged(const TrendUpdate& update, CKxView* view);
    void SetBase(std::int32_t base) { m_nBase = base; }
    // The layout, then the value per row of the half range.
    void RecalAxisScalePos() override;
    void Draw(CDC* dc, const RECT& clip) override;
    // The figure shows no series name.
    void SetFormulaName(LPCTSTR name) override { (void)name; }

    std::int32_t GetDeviation() const { return m_nDeviation; }
    double GetHalfRange() const { return m_dHalfRange; }
    std::int32_t GetBase() const { return m_nBase; }
    int GetCount() const { return m_nCount; }
    double GetValuePerRow() const { return m_dValuePerRow; }
    int GetPointLevel() const { return m_nPointLevel; }
    // Whether the average line and the lead bars are drawn.
    bool DrawsLeadSeries() const { return m_bLeadSeries; }

private:
    // The deviation widened by the changed points.
    std::int32_t ScanDeviation(const TrendUpdate& update) const;
    // The half range of the deviation, raised to a whole percent of the
    // base; the deviation follows it.
    void TakeHalfRange();
    void DrawSeries(CDC* dc, int first, int count);
    void DrawLeadBars(int first, int count);
    static void ReportFailure(LPCTSTR signature);

    std::int32_t m_nDeviation = 0;
    double m_dHalfRange = 0.0;
    std::int32_t m_nBase = 0;
    int m_nCount = 0;
    // Not owned.
    const TrendSeries* m_pTrendSeries = nullptr;
    bool m_bLeadSeries = false;
};
