// The replay of a K-line page: the figures hide the bars after a replay
// position, which the replay dialog moves, and find the bar of a time.

#include <algorithm>
#include <cstdlib>

#include "chart/core/CKxView.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CAreaStatChart.h"

namespace {

// The zoom level a replay shows bars at: its pitch and body width in the
// normal and in the wide (formula-line) table.
constexpr int kReplayLevel = 6;
constexpr float kReplayPitch = 6.0f;
constexpr float kReplayBody = 4.5f;
constexpr float kReplayWidePitch = 80.0f;
constexpr float kReplayWideBody = 60.0f;
// Only candle charts replay by time.
constexpr int kCandleChart = 28724;

}  // namespace

// Goes through Scroll's default branch, which clamps the first bar and computes the series range
// over the bars on the page.
void CDrawTechKLine::ReplayScroll(int first) {
    const BYTE action = kActionAxisScroll;
    Scroll(GetView(), first, &action);
}

// Only clears the geometry; both callers run RecalAxisScalePos afterwards to lay the page out
// again.
void CDrawTechKLine::ShowTimeFigureWhole() {
    m_fBarPitch = 0.0f;
    m_fBodyWidth = 0.0f;
    m_nPointCount = -1;
}

int CDrawTechKLine::BeginReplay() {
    m_bActive = 1;
    m_nReplayPosition = 0;
    m_nReplayStart = 0;
    // Must be read before ReplayScroll(0) moves m_nFirstBar. With 500 bars, first bar 300 and 100
    // points, the replay ends at 400, the end of the page the user was looking at, and runs there
    // from bar 0.
    m_nReplayEnd = std::min(m_nValueCount, m_nFirstBar + m_nPointCount);
    m_nReplayFirst = 0;
    ReplayScroll(0);
    // Kept for EndReplay and therefore read before the replay's own pitch replaces it.
    m_fReplayPitch = m_fBarPitch;
    m_nPointLevel = kReplayLevel;
    if (IsTimeFigure()) {
        ShowTimeFigureWhole();
    } else {
        const bool wide = UsesWideTable();
        m_fBarPitch = wide ? kReplayWidePitch : kReplayPitch;
        m_fBodyWidth = wide ? kReplayWideBody : kReplayBody;
    }
    RecalAxisScalePos();
    // The layout keeps the cursor in view; the replay starts at its first bar.
    m_nFirstBar = m_nReplayFirst;
    return RepaintWhole(nullptr);
}

int CDrawTechKLine::EndReplay() {
    const int end = m_nReplayEnd;
    // Puts the end of the replay at the right edge of the page. A negative start, when fewer bars
    // than a page were replayed, is clamped to 0 by Scroll.
    ReplayScroll(end - m_nPointCount);
    // The level is the saved pitch rounded to the nearest whole number, so 4.5 gives 5.
    m_nPointLevel = static_cast<int>(m_fReplayPitch + 0.5f);
    if (m_nPointLevel >= 0) {
        if (IsTimeFigure()) {
            ShowTimeFigureWhole();
        } else {
            m_fBarPitch = m_fReplayPitch;
            m_fBodyWidth = LevelBodyWidth(m_fReplayPitch);
        }
        RecalAxisScalePos();
    }
    m_bActive = 0;
    m_nReplayEnd = m_nReplayStart = m_nReplayPosition = 0;
    return RepaintWhole(nullptr);
}

// Moves the position by n bars, backwards when n is negative, and holds it between 0 and the
// length of the replay. A step that changes nothing returns before any repaint.
void CDrawTechKLine::ReplayStep(int n) {
    const int position = std::clamp(m_nReplayPosition + n, 0, std::max(0, m_nReplayEnd - m_nReplayStart));
    if (position == m_nReplayPosition) return;
    m_nReplayPosition = position;
    const int p = m_nReplayStart + position;
    if (p < m_nReplayFirst) {
        m_nReplayFirst = p;
        // The position went left of the page, so the page now starts at it.
        ReplayScroll(p);
    } else if (p - m_nReplayFirst > m_nPointCount) {
        // The page slides just far enough to keep the position at its right edge: with 100 points,
        // first bar 0 and p 105, the page starts at 5.
        m_nReplayFirst = p - m_nPointCount;
        ReplayScroll(m_nReplayFirst);
    } else if (m_pSeries != nullptr && m_pSeries->GetChartType() == kCandleChart) {
        // The page stays where it is, so no scroll refreshes the range; a candle chart computes it
        // here over the bars up to the position.
        m_pSeries->ComputeRange(this, m_nReplayFirst, p, 1);
        m_pSeries->MarkPoints(this, m_nReplayFirst, p);
    }
    RepaintWhole(nullptr);
}

bool CDrawTechKLine::ReplaysByBarTime() const {
    return m_pSeries != nullptr && m_pSeries->GetChartType() == kCandleChart && !HasStyle(CKxBase::kStyleOverlay) &&
           Bars() != nullptr && m_nValueCount > 0;
}

// The offset counts from the replay's start, the same unit that FindReplayBar returns, so the
// result of one can be passed to the other.
BOOL CDrawTechKLine::GetBarTime(int offset, BarDateTime* time) const {
    if (time == nullptr || !ReplaysByBarTime()) return FALSE;
    const int bar = m_nReplayStart + offset;
    if (bar < 0 || bar >= m_nValueCount) return FALSE;
    DecodeBarTime(RegionPeriod(), static_cast<std::uint32_t>(Bars()[bar].time), time);
    return TRUE;
}

// Returns an offset from the replay's start, or -1 when no replay is set up or the figure has no
// usable times.
int CDrawTechKLine::FindReplayBar(const BarDateTime& time) {
    if (m_nReplayStart >= m_nReplayEnd) return -1;
    if ((m_wFigureFlags & (kTimeFigure | kBarFigure | kAxisFlipped)) == kBarFigure && ReplaysByBarTime()) {
        const std::int64_t key = EncodeBarTime(RegionPeriod(), time);
        // Widening through uint32 keeps a packed time with its top bit set from turning negative
        // in the distance.
        return NearestReplayPoint([this](int bar) { return static_cast<std::int64_t>(
                                                           static_cast<std::uint32_t>(Bars()[bar].time)); },
                                  key);
    }
    if (m_wFigureFlags == kTimeFigure && m_pParent != nullptr) {
        // Month, day, hour and minute as decimal digits without the year: 15 March 09:30 gives
        // 3150930. The axis labels are read as numbers to compare with it.
        const std::int64_t key = time.month * 1000000LL + time.day * 10000LL + time.hour * 100LL + time.minute;
        return NearestReplayPoint(
            [this](int point) { return std::atoll(m_pParent->FormatTimeLabel(point, 0).GetString()); }, key);
    }
    return -1;
}

int CDrawTechKLine::NearestReplayPoint(const std::function<std::int64_t(int)>& keyOf, std::int64_t key) const {
    int best = -1;
    std::int64_t bestDistance = 0;
    for (int i = m_nReplayStart; i < std::min(m_nReplayEnd, m_nValueCount); ++i) {
        const std::int64_t distance = std::llabs(keyOf(i) - key);
        // The strict comparison keeps the earlier bar when two are equally near.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best < 0 ? -1 : best - m_nReplayStart;
}

// Position 105 on a page that starts at bar 5 shows 100 bars.
int CDrawTechKLine::GetReplayShownBars() const { return m_nReplayStart + m_nReplayPosition - m_nReplayFirst; }

void CDrawTechKLine::DrawReplay(CDC* dc, const RECT& clip) { DrawChart(dc, clip, true); }
