#pragma once
// The volume of each minute of an intraday chart as a vertical line,
// coloured by the direction of the price; the stock and index trend
// regions place it under their price figure. Its axis runs from 0 to the
// largest volume of the day. The series belong to the region
// (TrendSeries).

#include <cstdint>

#include "chart/core/CChartPainter.h"
#include "chart/kline/CDrawTechKLine.h"

class CKxView;
struct ChartValueRange;
struct TrendSeries;
struct TrendUpdate;

class CDrawTVolume : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTVolume)
public:
    // Painter flags every volume figure gets: the title strip on top,
    // where the volume title goes, and the solid even grid lines.
    static constexpr DWORD kPainterFlags = CChartPainter::kTopMargin | CChartPainter::kSolidEvenLines;
    // Style bits that together hide the figure.
    static constexpr DWORD kHiddenStyle = 0x4000 | 0x800000;
    // The market class whose volume is titled as ticks.
    static constexpr WORD kTickMarketClass = 0x8000;
    // The record value that keeps the maximum in TransferAxisRange.
    static constexpr std::int32_t kKeepValue = 0x7FFFFFFF;

    CDrawTVolume();
    CDrawTVolume(const RECT& rect, const RECT& margins, DWORD painterFlags);
    ~CDrawTVolume() override;

    BOOL IsKindOfClass() const override;
    // The K-line layout, then the value per row of the maximum.
    void RecalAxisScalePos() override;
    void Draw(CDC* dc, const RECT& clip) override;
    // The volumes up to the replay position, without an indicator.
    void DrawReplay(CDC* dc, const RECT& clip) override;
    // The get form of TransferAxisRange.
    int GetValueRange(ChartValueRange* range) override { return TransferAxisRange(range, FALSE); }

    // The series the figure draws, the region's; it outlives the figure.
    // Its volumes are drawn, coloured by its minutes' prices when it has
    // them.
    void SetTrendSeries(const TrendSeries* series) { m_pTrendSeries = series; }
    const TrendSeries* GetTrendSeries() const { return m_pTrendSeries; }
    // The series changed: the axis widens to the largest volume of the
    // changed slots; a count of 0 clears the figure.
    void SeriesChanged(const TrendUpdate& update, CKxView* view);
    // The maximum to (set) or from (get) the record's second value; set
    // keeps it for kKeepValue. 0 without a record, else 1.
    int TransferAxisRange(ChartValueRange* range, BOOL set);

    void SetShown(BOOL shown) { m_bShow = shown ? 1 : 0; }
    BOOL IsShown() const { return m_bShow; }
    int GetDataCount() const { return m_nDataCount; }
    double GetMaximum() const { return m_maxValue.value; }
    double GetValuePerRow() const { return m_dValuePerRow; }

private:
    void InitVolumeFigure(DWORD painterFlags);
    void DrawVolumes(int count);
    // The frame, the volumes of count points when plain and the title;
    // false for a hidden figure.
    bool PaintVolumes(CDC* dc, const RECT& clip, bool plain, int count);
    // The title items "成交量" (or "跳动量" for the tick market class);
    // the x after them.
    int DrawVolumeTitle();

    int m_bShow = 1;
    int m_nDataCount = 0;
    // Not owned.
    const TrendSeries* m_pTrendSeries = nullptr;
};
