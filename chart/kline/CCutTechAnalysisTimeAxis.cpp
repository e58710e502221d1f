// The time axis of a technical-analysis region under its bottom pane: the
// month, year or clock labels where they change, and the period box.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"

namespace {

constexpr char kTechLabelPitchText[] = "12345";
constexpr int kTechTickLength = 5;
constexpr int kTechLabelGap = 4;
constexpr int kTechPeriodBoxHeight = 20;
constexpr int kTechPeriodBoxLift = 2;
constexpr COLORREF kTechPeriodBoxColour = RGB(255, 255, 0);
// The key before the first bar: a date no bar has, and a time no bar has.
constexpr std::uint32_t kTechBeforeFirstDate = 19800101;
constexpr std::uint32_t kTechBeforeFirstTime = 65;

}  // namespace

// Returns the first bar at or after start whose date or clock part differs from that of the bar
// before it, or -1 when start is out of range or nothing changes. The text is written only when a
// bar is found.
int CCutTechAnalysis::FindTimeLabelBar(int start, CString* text, int reach) const {
    if (m_pMainBlock == nullptr || start < 0 || start >= m_pMainBlock->GetBarCount()) return -1;
    const KLineArray& bars = m_pMainBlock->working;
    const bool day = IsDayPeriod(m_nPeriod) != FALSE;
    const int keyPeriod = day ? kPeriodDay : 1;
    // Holds the bar each new one is compared with, and moves along with the loop.
    BarDateTime previous;
    if (start == 0) {
        DecodeBarTime(kPeriodDay, kTechBeforeFirstDate, &previous);
        // 65 splits into hour 0 and minute 65, which no clock shows.
        previous.hour = kTechBeforeFirstTime / 100;
        previous.minute = kTechBeforeFirstTime % 100;
    } else {
        // Seeding from the bar just before start lets a change that falls exactly on start count.
        // Changes between the last label and this bar are passed over when the caller jumps ahead.
        DecodeBarTime(keyPeriod, static_cast<std::uint32_t>(bars[static_cast<std::size_t>(start) - 1].time), &previous);
    }
    // Minute bars: the first changed time, unless a day starts within
    // reach, whose date then shows where the days part.
    const auto answer = [text](int bar, const CString& label) {
        if (text != nullptr) *text = label;
        return bar;
    };
    int timeBar = -1;
    CString timeLabel;
    // Until a clock time is noted the scan may run to the end of the data. After that it goes on
    // only to start + reach: with start 100 and reach 7, bars up to 106 are still checked for a
    // new day.
    for (int i = start; i < m_pMainBlock->GetBarCount() && (timeBar < 0 || i < start + reach); ++i) {
        BarDateTime time;
        DecodeBarTime(keyPeriod, static_cast<std::uint32_t>(bars[static_cast<std::size_t>(i)].time), &time);
        // A bar that decodes to year 0 is skipped without becoming previous, so the next bar is
        // compared with the last usable one.
        if (time.year == 0) continue;
        CString label;
        if (m_nPeriod == kPeriodDay) {
            if (time.month != previous.month || time.year != previous.year) label.Format("%04d/%02d", time.year, time.month);
        } else if (day) {
            if (time.year != previous.year) label.Format("%04d", time.year);
        } else if (time.day != previous.day || time.month != previous.month || time.year != previous.year) {
            label.Format("%02d/%02d", time.month, time.day);
        } else if (timeBar < 0 && (time.hour != previous.hour || time.minute != previous.minute)) {
            timeBar = i;
            timeLabel.Format("%02d:%02d", time.hour, time.minute);
        }
        // A date label wins at once, even over a clock time already noted: with 09:31 kept for bar
        // 100 and a new day at bar 105, the answer is bar 105.
        if (!label.IsEmpty()) return answer(i, label);
        previous = time;
    }
    return timeBar >= 0 ? answer(timeBar, timeLabel) : -1;
}

void CCutTechAnalysis::DrawTimeAxis(CDC* dc) {
    if (dc == nullptr || m_pBottomFigure == nullptr || m_pMainFigure == nullptr) return;
    const CRect strip = TimeAxisStrip();
    CChartPainter* painter = m_pMainFigure->GetChartPainter();
    const ColorItem axis = painter->GetAxisTextItem();
    // The font goes in ahead of the GetTextExtent calls, which measure with the font the DC holds.
    ChartFontSelection font(dc, CChartPainter::GetFont(CChartPainter::kHorzAxisFont));
    CPen pen(PS_SOLID, 1, axis.GetColor());
    CPen* previousPen = dc->SelectObject(&pen);
    const COLORREF previousColour = dc->SetTextColor(axis.GetColor());
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    // The floor of one pixel keeps the division below from meeting a zero or tiny pitch.
    const float pitch = std::max(m_pMainFigure->GetBarPitch(), 1.0f);
    // Bars to jump after each label: a text 35 pixels wide at pitch 5 gives 7. The minimum of 1
    // keeps the loop moving when the pitch is wider than the text, as the search would otherwise
    // find the same bar again.
    const int spacing = std::max(1, static_cast<int>(dc->GetTextExtent(CString(kTechLabelPitchText)).cx / pitch));
    const int first = m_pMainFigure->GetFirstBar();
    const int end = std::min(m_pMainFigure->GetBarCount(), first + m_pMainFigure->GetShownCount());
    const int rightEnd = m_pMainFigure->GetRect().right - painter->GetMargin(2)->size;
    int previousRight = 0;
    bool any = false;
    CString label;
    // The search looks through all the data, not just the shown bars, so a hit at or beyond end
    // finishes the loop.
    for (int bar = FindTimeLabelBar(std::max(first, 0), &label, spacing); bar >= 0 && bar < end;
         bar = FindTimeLabelBar(bar + spacing, &label, spacing)) {
        const int x = static_cast<int>(m_pMainFigure->GetBarX(bar));
        const int width = dc->GetTextExtent(label).cx;
        // Later bars lie further right, so the first label that doesn't fit ends the drawing.
        if (x + 2 + width >= rightEnd) break;
        // The skipped label isn't tried again, as the loop still moves on by spacing.
        if (any && x < previousRight + kTechLabelGap) continue;
        dc->MoveTo(x, strip.top);
        dc->LineTo(x, strip.top + kTechTickLength);
        dc->TextOut(x + 2, strip.top, label);
        previousRight = x + width;
        any = true;
    }
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColour);
    // The old pen must be back in the DC before the local pen is destroyed at the end of the
    // method.
    dc->SelectObject(previousPen);
    if (m_nMode != kModeFormulaLine) DrawPeriodBox(dc);
}

CRect CCutTechAnalysis::PeriodBoxRect() const {
    const CRect strip = TimeAxisStrip();
    const bool leftAxis = m_pBottomFigure != nullptr && m_pBottomFigure->GetChartPainter()->HasFlags(CChartPainter::kLeftTexts);
    // On the right side one pixel is left free between the box and the strip's edge.
    const int left = leftAxis ? strip.left : strip.right - 1 - kPeriodBoxWidth;
    // With the strip's bottom at 400 the box runs from 378 to 398.
    const int bottom = strip.bottom - kTechPeriodBoxLift;
    return {left, bottom - kTechPeriodBoxHeight, left + kPeriodBoxWidth, bottom};
}

void CCutTechAnalysis::DrawPeriodBox(CDC* dc) {
    CRect box = PeriodBoxRect();
    dc->FillSolidRect(&box, kTechPeriodBoxColour);
    const COLORREF previousColour = dc->SetTextColor(RGB(0, 0, 0));
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_strPeriodCaption, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColour);
    // Drawn last so the fill can't cover it; white at the top and left and grey at the bottom and
    // right make the box look raised.
    dc->Draw3dRect(&box, RGB(255, 255, 255), RGB(128, 128, 128));
}
