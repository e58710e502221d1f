/*
 * Draws minute volumes as vertical lines on an axis from 0 to a kept maximum. SeriesChanged
 * maintains that maximum from the changed slots, and layout and painting read it afterwards. Draw
 * and DrawReplay share PaintVolumes, which leaves the volumes and their frame out when an
 * indicator series takes their place. The trend series is borrowed from the region and is read
 * again at each paint, so the pointer must stay valid between updates.
 */
#include "chart/trend/CDrawTVolume.h"

#include <algorithm>
#include <span>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartValueRange.h"
#include "chart/core/TitleItem.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/TrendLinePainter.h"
#include "chart/trend/TrendRegionHost.h"
#include "chart/trend/TrendSeries.h"
#include "chart/trend/TrendUpdate.h"
#include "comm/CStockInfo.h"
#include "foundation/ColorItem.h"

namespace {

// Colour items of the settings.
constexpr int kVolumeAxisTextColour = 25;
constexpr int kVolumeFallColour = 33;
constexpr int kVolumeRiseColour = 34;
constexpr char kVolumeFigureName[] = "[分时成交量]";
constexpr char kVolumeTitle[] = "成交量   ";
constexpr char kTickVolumeTitle[] = "跳动量   ";
// The cursor values start this far before the end of the title.
constexpr int kVolumeValuesBack = 70;

}  // namespace

IMPLEMENT_DYNCREATE(CDrawTVolume, CDrawTechKLine)

CDrawTVolume::CDrawTVolume() { InitVolumeFigure(0); }

CDrawTVolume::CDrawTVolume(const RECT& rect, const RECT& margins, DWORD painterFlags)
    : CDrawTechKLine(rect, margins, kTimeAxis, 2) {
    InitVolumeFigure(painterFlags);
    // Comes after InitVolumeFigure, so that the layout finds the maximum, unit and flags already
    // set.
    RecalAxisScalePos();
}

CDrawTVolume::~CDrawTVolume() = default;

void CDrawTVolume::InitVolumeFigure(DWORD painterFlags) {
    m_maxValue.value = 0.0;
    m_minValue.value = 0.0;
    // Volumes are whole numbers.
    m_nPeriodCode = 1;
    m_nPeriodCount = 0;
    CChartPainter* painter = GetPainter();
    painter->SetColorSlot(CChartPainter::kAxisTextSlot, CChartPainter::FindColorItem(kVolumeAxisTextColour));
    painter->AddFlags(painterFlags | kPainterFlags);
    SetTitle(kVolumeFigureName);
}

BOOL CDrawTVolume::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawTVolume)); }

void CDrawTVolume::RecalAxisScalePos() {
    CDrawTechKLine::RecalAxisScalePos();
    // A maximum of 1200 over 4 rows gives 300 per row. The row count is tested after the layout
    // that settles it.
    if (GetBarCount() != 0 && m_nRowCount > 0) m_dValuePerRow = m_maxValue.value / m_nRowCount;
}

void CDrawTVolume::SeriesChanged(const TrendUpdate& update, CKxView* view) {
    m_nDataCount = update.count;
    if (m_nDataCount <= 0 || m_pTrendSeries == nullptr) {
        m_nDataCount = 0;
        m_maxValue.value = 0.0;
        m_dValuePerRow = 0.0;
        return;
    }
    // A partial update starts from the kept maximum and scans only from the first changed slot, so
    // the axis can grow but not shrink: 500 stays when the new slots reach 420. A first changed
    // slot of 0 starts again from 0 over all the data, which lets the maximum fall.
    const int start = update.firstChanged != 0 ? static_cast<int>(m_maxValue.value) : 0;
    double min = 0.0;
    const std::vector<std::int32_t>& volumes = m_pTrendSeries->volumes;
    const int max = GetMaxMin(std::span<const std::int32_t>(volumes.data(), volumes.size()),
                              std::max(update.firstChanged, 0), m_nDataCount, start, &min);
    if (max != m_maxValue.value) {
        m_maxValue.value = max;
        if (m_nRowCount > 0) m_dValuePerRow = m_maxValue.value / m_nRowCount;
        // A new maximum alters the axis labels too, so the whole figure is marked; otherwise the
        // drawing area is enough.
        m_rcUpdate = m_rect;
    } else {
        m_rcUpdate = GetPainter()->GetDrawArea();
    }
    if (view != nullptr) view->RepaintObject(this);
}

int CDrawTVolume::TransferAxisRange(ChartValueRange* range, BOOL set) {
    if (range == nullptr) return 0;
    if (!set) {
        range->second = static_cast<int>(m_maxValue.value);
        return 1;
    }
    // Only the maximum is taken over; the value per row follows at the next RecalAxisScalePos.
    if (range->second != kKeepValue) m_maxValue.value = range->second;
    Invalidate();
    return 1;
}

void CDrawTVolume::Draw(CDC* dc, const RECT& clip) {
    const bool plain = GetSeries() == nullptr;
    const int count = std::min({GetShownCount(), GetBarCount() - m_nFirstBar, m_nDataCount - m_nFirstBar});
    if (!PaintVolumes(dc, clip, plain, count)) return;
    const TrendRegionHost* host = TrendRegionHost::Of(GetParent());
    // kNoValue for both edges tells the indicator that there is no price axis to fit, so its range
    // comes from its own values.
    if (!plain && host != nullptr) DrawSubIndicator(dc, nullptr, m_nDataCount, kNoValue, kNoValue, 0.0f, host->IndicatorUnits());
}

void CDrawTVolume::DrawReplay(CDC* dc, const RECT& clip) {
    PaintVolumes(dc, clip, true, std::min(GetReplayShownBars(), m_nDataCount - m_nFirstBar));
}

bool CDrawTVolume::PaintVolumes(CDC* dc, const RECT& clip, bool plain, int count) {
    // Returning false before BeginPaint leaves no open paint behind and makes Draw skip the
    // indicator as well.
    if (m_bShow == 0 || m_nRowCount < 1 || GetBarCount() < 1) return false;
    if ((GetStyle() & kHiddenStyle) == kHiddenStyle) return false;
    CChartPainter* painter = GetPainter();
    painter->BeginPaint(dc);
    if (plain) DrawVolumes(count);
    // The title needs the strip at the top; without it, or with an indicator, the cursor values go
    // back to offset 0. A title ending at 200 gives 130.
    m_nValuesOffset = plain && painter->HasFlags(CChartPainter::kTopMargin) ? DrawVolumeTitle() - kVolumeValuesBack : 0;
    painter->EndPaint();
    // The explicit class name passes over whatever the K-line class draws in between. It comes
    // after the offset is settled and the figure's own paint is closed.
    CKxMinuteFigure::Draw(dc, clip);
    return true;
}

void CDrawTVolume::DrawVolumes(int count) {
    CChartPainter* painter = GetPainter();
    painter->SetValueRange(0.0, m_maxValue.value, 0.0, 0.0, m_nPeriodCode, m_nPeriodCount, -1);
    painter->DrawGrid();
    painter->DrawAxes(FALSE);
    // Tested only after the grid and axes, so a figure without a series still shows its frame.
    if (m_pTrendSeries == nullptr) return;
    // The volumes held may be fewer than the slots shown, so the count is cut again before
    // anything is read from them.
    count = TrendSeries::Held(m_pTrendSeries->volumes, m_nFirstBar, count);
    if (count < 1) return;
    const int end = m_nFirstBar + count;
    TrendLinePainter lines(*GetPainter());
    lines.DrawVolumeLines(m_arrPoints, TrendSeries::First(m_pTrendSeries->minutes, end),
                          TrendSeries::First(m_pTrendSeries->volumes, end), m_nFirstBar, count,
                          static_cast<int>(m_maxValue.value), 0.0, CChartPainter::FindColorItem(kVolumeRiseColour),
                          CChartPainter::FindColorItem(kVolumeFallColour));
}

int CDrawTVolume::DrawVolumeTitle() {
    const CStockInfo* stock = GetParent() != nullptr ? GetParent()->GetStockInfo() : nullptr;
    // Only the top four bits name the class: 0x8123 masks to 0x8000 and counts as ticks, 0x9001
    // does not.
    const bool ticks = stock != nullptr && (stock->code.marketType & 0xF000) == kTickMarketClass;
    const ColorItem* colour = CChartPainter::FindColorItem(kVolumeAxisTextColour);
    TitleItem item;
    item.name = ticks ? kTickVolumeTitle : kVolumeTitle;
    item.colour = colour != nullptr ? colour->GetColor() : 0;
    // The item is passed by address and lives on this stack frame, which is enough for the length
    // of the call.
    return GetPainter()->DrawTitleItems(std::vector<const TitleItem*>{&item});
}
