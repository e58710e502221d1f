#pragma once
// The series object of the main chart of a K-line page: it carries the
// chart type (K-line, close line, bar chart and the rest), its range is
// the highest high and lowest low of the bars with margins, and it marks
// the highest and lowest bar shown. The figure draws the bars itself.

#include <cstdint>

#include "chart/kline/CTechAnalysisObj.h"
#include "formula/ValuePoint.h"

class CTechAnalysisKLine : public CTechAnalysisObj {
    DECLARE_DYNCREATE(CTechAnalysisKLine)
public:
    // Main chart types: the command ids of the main chart's menu.
    static constexpr int kKLineChart = 28724;
    static constexpr int kCloseLineChart = 28725;
    static constexpr int kBarChart = 28726;
    static constexpr int kTowerChart = 28727;
    static constexpr int kCompressedChart = 28728;
    static constexpr int kNewPriceChart = 28730;
    static constexpr int kCircleCrossChart = 28731;
    // Margin above and below the bars' range, as a share of it.
    static constexpr double kRangeMargin = 0.05;
    // ComputeRange's reset that marks the points of the range itself
    // rather than of the shown bars.
    static constexpr int kMarkRange = 2;

    // What the figure's bar drawing is handed.
    struct MarkerBlock {
        std::int32_t first = 0;
        std::int32_t chartType = kKLineChart;
        double value = 0.0;
        std::int32_t marks[3] = {-1, -1, -1};
        std::int32_t spare[2] = {0, 0};
        float share = 0.05F;
    };

    // Named "KLINE", three rows.
    CTechAnalysisKLine();

    int AdjustParameters() override { return 1; }
    void ComputeRange(CDrawTechKLine* figure, int from, int to, int reset) override;
    void MarkPoints(CDrawTechKLine* figure, int from, int to) override;
    void Calculate(const KLineRecord* bars, int from, int to, int* status, CDrawTechKLine* figure) override {
        (void)bars, (void)from, (void)to, (void)status, (void)figure;
    }
    void Draw(CDC* dc, CDrawTechKLine* figure, int firstBar, int count) override;
    const ValuePoint* GetHighPoint() const override { return &m_high; }
    const ValuePoint* GetLowPoint() const override { return &m_low; }
    void SetValue(std::int32_t value) override { m_nValue = value; }
    std::int32_t GetValue() const override { return m_nValue; }
    int GetChartType() const override { return m_marker.chartType; }
    void SetChartType(int commandId) override { m_marker.chartType = commandId; }
    // Any type for -1.
    BOOL IsChartType(int commandId) const override;
    int HitTest(CDrawTechKLine* figure, int x, int y, int from, int count, int flags, Hit* hit) override;
    BOOL IsKLine() const override { return TRUE; }

    const MarkerBlock& GetMarkerBlock() const { return m_marker; }

private:
    ValuePoint m_high;
    ValuePoint m_low;
    std::int32_t m_nValue = 0;
    MarkerBlock m_marker;
};
