#pragma once
// The price figure of an intraday chart: the price line and the average
// line of the day on a value axis centred on the previous close (the
// base), or the lines of a line set that the region hands over instead.
// The axis spans the largest distance of the prices from the base (the
// deviation) above and below it, at least one price step per row, or
// follows the axis mode of the region (see TrendAxisApi.h). The series
// belong to the region (TrendSeries); what the figure draws of them is a
// TrendLineStrategy the region picks with each update.

#include <cstdint>

#include "chart/core/CChartPainter.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/trend/KeptQuotient.h"

class CKxView;
class TrendLineStrategy;
class TrendRegionHost;
struct ChartValueRange;
struct IntervalStats;
struct TrendSeries;
struct TrendUpdate;

class CDrawTStockTrend : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTStockTrend)
public:
    static constexpr DWORD kPainterFlags =
        CChartPainter::kTopLabel | CChartPainter::kBottomLabel | CChartPainter::kPlainAxis | CChartPainter::kSolidEvenLines;
    // Style bits: the tick chart, and the pair that hides the figure.
    static constexpr DWORD kTickStyle = 0x400000;
    static constexpr DWORD kHiddenStyle = 0x4000 | 0x800000;
    // The region's title ends this far after the cursor values start.
    static constexpr int kValuesBack = 70;
    // The record value that keeps a field in TransferAxisRange.
    static constexpr std::int32_t kKeepValue = 0x7FFFFFFF;

    CDrawTStockTrend();
    CDrawTStockTrend(const RECT& rect, const RECT& margins, DWORD painterFlags);
    ~CDrawTStockTrend() override;

    BOOL IsKindOfClass() const override;
    // The base move; the region's overlays follow.
    void MoveTo(const RECT& rect) override;
    // The K-line layout, then the value per row of the deviation, published
    // to the region's axis range.
    void RecalAxisScalePos() override;
    void Draw(CDC* dc, const RECT& clip) override;
    // The lines up to the replay position, half the rows each way, without
    // an indicator.
    void DrawReplay(CDC* dc, const RECT& clip) override;
    // "[TICK图]" in tick style, else the stored title.
    CString GetTitle() const override;
    // Without the inside flag the slot x falls on by the even step.
    int HitTestBar(int x, int y, BOOL inside) override;
    // The get form of TransferAxisRange.
    int GetValueRange(ChartValueRange* range) override { return TransferAxisRange(range, FALSE); }
    // The prices of the selected slots (dates asked for need a data
    // block): first and last, highest and lowest, and the price before
    // them, the previous close for the first slot.
    int GetIntervalStats(IntervalStats* stats) const override;

    // The base figure's conversions over the axis of the deviation.
    virtual DataPoint PointToValue(int x, int y);
    virtual CPoint ValueToPoint(double index, double value);

    // The series the figure draws, the region's; it outlives the figure.
    void SetTrendSeries(const TrendSeries* series) { m_pTrendSeries = series; }
    const TrendSeries* GetTrendSeries() const { return m_pTrendSeries; }
    // The series changed: takes the update's lines, fits the axis to the
    // changed slots and publishes its range to axisRange; a count of 0
    // clears the figure.
    void SeriesChanged(const TrendUpdate& update, double* axisRange, CKxView* view);
    void SetBase(std::int32_t base) { m_nBase = base; }
    // Value per row (range value), deviation (first) and base (second) to
    // (set) or from (get) the record; set keeps a field of kKeepValue.
    // 0 without a record, else 1.
    int TransferAxisRange(ChartValueRange* range, BOOL set);
    // The parent region's axis range and mode; null without one.
    double* GetAxisRange() const;
    BYTE* GetAxisMode() const;

    void SetShown(BOOL shown) { m_bShow = shown ? 1 : 0; }
    BOOL IsShown() const { return m_bShow; }
    std::int32_t GetDeviation() const { return m_nDeviation; }
    std::int32_t GetBase() const { return m_nBase; }
    int GetCount() const { return m_nCount; }
    double GetValuePerRow() const { return m_dValuePerRow; }
    const TrendLineStrategy& GetLines() const { return *m_pLines; }

protected:
    // The parent as a trend region, or null.
    TrendRegionHost* GetHost() const;
    // Whether the figure draws its title values: a view that shows titles.
    BOOL IsTitleWanted() const;
    // The value per row the axis is drawn with: the region's fixed or
    // shared percent range in axis modes other than 0.
    double DrawnValuePerRow() const;
    // Sets the painter's value range for the drawn axis.
    void SetPainterRange(int bottom, int top, double perRow);
    // n = the slots shown that hold data.
    int ShownDataCount() const;

    int m_bShow = 1;
    std::int32_t m_nDeviation = 0;
    std::int32_t m_nBase = 0;
    int m_nCount = 0;
    // Not owned.
    const TrendSeries* m_pTrendSeries = nullptr;
    const TrendLineStrategy* m_pLines = nullptr;

private:
    void InitPriceFigure(DWORD painterFlags);
    // At least one price step per row.
    long long MinimumDeviation() const;
    void PublishAxisRange(double* axisRange) const;
    // The percent range the axis spans above the base (m_nBase != 0).
    double PercentRange() const;
    void DrawLines(double top, double bottom, int count);
    // The grid, axes, lines of count points and title over the base, so
    // many rows each way, the indicator after them unless plain.
    void PaintTrend(CDC* dc, int count, int halfRows, bool plain);
    // The region's title, else the figure's own; the cursor values go
    // after it.
    void DrawTitleValues();
    // Maximum and minimum of the base figure from the deviation's axis.
    void TakeAxisExtremes();

    // The least deviation of one price step per row, kept with what it was
    // worked out from: every push asks, and those change with the scale.
    struct KeptMinimum {
        int unit = 0;
        int decimals = 0;
        int rows = -1;
        std::int32_t base = 0;
        long long deviation = 0;
    };

    // The top of the axis over the base as a part of the base, kept with
    // what it was worked out from.
    struct KeptPercent {
        int rows = -1;
        double valuePerRow = 0.0;
        std::int32_t base = 0;
        double percent = 0.0;
    };

    // The host found for the parent last asked, with its axis range and
    // mode: every push asks.
    mutable const CKxBase* m_pHostParent = nullptr;
    mutable TrendRegionHost* m_pHost = nullptr;
    mutable double* m_pHostRange = nullptr;
    mutable BYTE* m_pHostMode = nullptr;
    mutable KeptMinimum m_minimum;
    // The value per row and the percent range of the last update, for the
    // pushes that keep the scale.
    KeptQuotient m_valuePerRow;
    mutable KeptPercent m_percentRange;
};
