#pragma once
// The volume of each minute of an intraday chart as a vertical line,
// coloured by the direction of the price; the stock and index trend
// regions place it under their price figure. Its axis runs from 0 to the
// largest volume of the day. The series belong to the region.

#include <cstdint>

#include "chart/core/CChartPainter.h"
#include "chart/trend/CDrawTrendFigure.h"

class CKxView;
struct ChartValueRange;
struct TrendPoint;
struct TrendUpdate;

class CDrawTVolume : public CDrawTrendFigure {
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
    // The get form of TransferAxisRange.
    int GetValueRange(ChartValueRange* range) override { return TransferAxisRange(range, FALSE); }

    // Takes the region's series (entry 0 the volumes, entry 1 the minute
    // records when the list has exactly two entries) and widens the axis
    // to the largest volume; a count of 0 clears them.
    void OnUpdate(const TrendUpdate* update, CKxView* view);
    // The maximum to (set) or from (get) the record's second value; set
    // keeps it for kKeepValue. 0 without a record, else 1.
    int TransferAxisRange(ChartValueRange* range, BOOL set);

    void SetShown(BOOL shown) { m_bShow = shown ? 1 : 0; }
    BOOL IsShown() const { return m_bShow; }
    int GetDataCount() const { return m_nDataCount; }
    double GetMaximum() const { return m_maxValue.value; }
    double GetValuePerRow() const { return m_dValuePerRow; }
    const std::int32_t* GetVolumes() const { return m_pVolumes; }
    const TrendPoint* GetMinutes() const { return m_pMinutes; }

private:
    void InitVolumeFigure(DWORD painterFlags);
    void DrawVolumes(int count);
    // The title items "成交量" (or "跳动量" for the tick market class);
    // the x after them.
    int DrawVolumeTitle();

    int m_bShow = 1;
    int m_nDataCount = 0;
    // The region's series; not owned.
    const std::int32_t* m_pVolumes = nullptr;
    const TrendPoint* m_pMinutes = nullptr;
};
