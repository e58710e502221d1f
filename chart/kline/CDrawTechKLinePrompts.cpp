// The marks of a K-line figure's bars as the user meets them: the prompts
// of ex-rights days, selection hits and memos in the strips under the
// price bars, and the date lines where the region's time axis has a label.

#include <algorithm>
#include <cstdlib>

#include "chart/core/CChartPainter.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/kline/BarNotes.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "disk/files/ExRightsAdjust.h"
#include "foundation/ColorItem.h"
#include "foundation/EventList.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"

namespace {

// The mark strip: the bottom of the drawing area, a bar's x +- 8.
constexpr int kMarkStripHeight = 17;
constexpr int kMarkStripHalfWidth = 8;
// The bars searched around a bar without a mark.
constexpr int kMarkSearchBefore = 3;
constexpr int kMarkSearchAfter = 2;
constexpr char kExRightsTitle[] = "除权日提示";
constexpr char kSelectionTitle[] = "选股提示";
constexpr char kMemoTitle[] = "备忘录提示";
// What a selection prompt says of the hit after its date.
constexpr char kSelectionText[] = "条件选股";
// Date lines: their colour item and pen, at least this far apart.
constexpr int kDateLineColour = 88;
constexpr int kDateLineGap = 20;

// "2024年03月15日除权(每十股:送1.000股,红利5.000元)": the non-zero items,
// per ten shares, without a comma before the parenthesis.
CString ExRightsText(const ExRightsRecord& record) {
    CString text;
    // Dates are decimal year-month-day numbers: 20240315 / 10000 gives 2024, / 100 % 100 gives 3,
    // and % 100 gives 15.
    text.Format("%04d年%02d月%02d日除权(每十股:", record.date / 10000, record.date / 100 % 100, record.date % 100);
    // The ratios and the dividend are scaled by ten to fit the "per ten shares" heading, so a
    // bonusRatio of 0.1 reads as 1.000. The rights price is already a price per share and stays as
    // it is.
    const struct {
        float value;
        const char* format;
        const char* unit;
    } items[] = {
        {record.bonusRatio * 10, "送%.3f", "股,"},
        {record.rightsRatio * 10, "配%.3f", "股,"},
        {record.rightsPrice, "配股价%.3f", ","},
        {record.dividend * 10, "红利%.3f", "元"},
    };
    for (const auto& item : items) {
        if (item.value == 0) continue;
        CString part;
        part.Format(item.format, item.value);
        text += part + item.unit;
    }
    // Only the dividend's unit ends without a comma, so a record whose last non-zero item is
    // another one leaves a comma to cut off. With no items at all the text ends in the colon and
    // nothing is cut.
    if (text.Right(1) == ",") text = text.Left(text.GetLength() - 1);
    return text + ")";
}

}  // namespace

// Follows the bar's eventId to its event chain and takes the ex-rights slot. A missing flag, id,
// chain or slot each give null, so callers must test the result. The record is not copied; the
// pointer is the one the slot holds.
const ExRightsRecord* CDrawTechKLine::ExRightsOfBar(const KLineRecord& bar) {
    if ((bar.flags & kBarHasExRights) != kBarHasExRights || bar.eventId == 0) return nullptr;
    EventNode* chain = plat::ObjectIdTable::Instance().Find<EventNode>(bar.eventId);
    const EventNode* slot = chain != nullptr ? EventList::GetAt(chain, kExRightsEventSlot) : nullptr;
    return slot != nullptr ? static_cast<const ExRightsRecord*>(slot->value) : nullptr;
}

// Works like ExRightsOfBar, but the caller names the mark that must be set in the flags. Selection
// and memo marks lead to the same BarNotes slot, so the mark decides whether the notes count for
// the caller's purpose.
const BarNotes* CDrawTechKLine::NotesOfBar(const KLineRecord& bar, std::int16_t mark) {
    if ((bar.flags & mark) != mark || (bar.flags & kBarHasEvent) == 0 || bar.eventId == 0) return nullptr;
    EventNode* chain = plat::ObjectIdTable::Instance().Find<EventNode>(bar.eventId);
    const EventNode* slot = chain != nullptr ? EventList::GetAt(chain, kBarNotesSlot) : nullptr;
    return slot != nullptr ? static_cast<const BarNotes*>(slot->value) : nullptr;
}

// Returns 1 with the prompt filled in, or 0 with the prompt untouched. The lower strip also
// accepts marks of neighbouring bars through StripPrompt; the memo strip answers for this bar
// alone.
int CDrawTechKLine::GetEventPrompt(ChartTip* prompt, int bar, int x, int y) {
    if (prompt == nullptr || m_pSeries == nullptr || !m_pSeries->IsKLine() || m_pDataBlock == nullptr) return 0;
    const KLineArray& bars = m_pDataBlock->working;
    const int count = static_cast<int>(bars.size());
    if (bar < 0 || bar >= count) return 0;
    const CRect area = m_pPainter->GetDrawArea();
    const int barX = static_cast<int>(GetBarX(bar));
    // PtInRect leaves out the right and bottom edges, hence the + 1: a bar at x 100 takes the
    // pixels 92 to 108.
    const CRect strip(barX - kMarkStripHalfWidth, area.bottom - kMarkStripHeight, barX + kMarkStripHalfWidth + 1,
                      area.bottom);
    const CPoint point(x, y);
    if (strip.PtInRect(point)) return StripPrompt(prompt, bar);
    const KLineRecord& record = bars[static_cast<std::size_t>(bar)];
    const BarNotes* notes = NotesOfBar(record, kBarMemoMark);
    CRect memoStrip = strip;
    // The memo strip lies directly on top of the mark strip. With the area's bottom at 300, marks
    // take rows 283 to 299 and memos 266 to 282.
    memoStrip.OffsetRect(0, -kMarkStripHeight);
    if (notes == nullptr || !memoStrip.PtInRect(point)) return 0;
    CString text;
    for (std::size_t i = 0; i < notes->memos.size(); ++i) {
        CString line;
        line.Format("%i、%s\r\n", static_cast<int>(i + 1), notes->memos[i].GetString());
        text += line;
    }
    prompt->title = kMemoTitle;
    prompt->text = text;
    return 1;
}

// Expects a bar index and data block that GetEventPrompt has already checked.
int CDrawTechKLine::StripPrompt(ChartTip* prompt, int bar) const {
    const KLineArray& bars = m_pDataBlock->working;
    const int count = static_cast<int>(bars.size());
    const auto marked = [&bars](int i) {
        const KLineRecord& record = bars[static_cast<std::size_t>(i)];
        return ExRightsOfBar(record) != nullptr || NotesOfBar(record, kBarSelectionMark) != nullptr;
    };
    int found = marked(bar) ? bar : -1;
    // The bar itself wins; otherwise the scan runs from left to right and stops at its first hit.
    // Around bar 10 it looks at 7 to 12, so with marks at 8 and 11 it takes 8. Both ends are held
    // within the array.
    for (int near = std::max(0, bar - kMarkSearchBefore); found < 0 && near <= std::min(count - 1, bar + kMarkSearchAfter);
         ++near) {
        if (marked(near)) found = near;
    }
    if (found < 0) return 0;
    const KLineRecord& record = bars[static_cast<std::size_t>(found)];
    // A bar with both marks shows its selection hit, not its ex-rights day.
    if (const BarNotes* notes = NotesOfBar(record, kBarSelectionMark)) {
        prompt->title = kSelectionTitle;
        prompt->text.Format("%04d年%02d月%02d日 %s", notes->date / 10000, notes->date / 100 % 100, notes->date % 100,
                            kSelectionText);
        return 1;
    }
    prompt->title = kExRightsTitle;
    // marked() accepted this bar and it has no selection notes, so its ex-rights record must
    // exist.
    prompt->text = ExRightsText(*ExRightsOfBar(record));
    return 1;
}

void CDrawTechKLine::DrawDateLines(CDC* dc) {
    auto* region = m_pDataBlock != nullptr ? dynamic_cast<CCutTechAnalysis*>(m_pBlockOwner) : nullptr;
    if (region == nullptr || m_arrPoints.empty()) return;
    const ColorItem* item = CChartPainter::FindColorItem(kDateLineColour);
    CPen pen(PS_DASHDOT, 1, item != nullptr ? item->GetColor() : 0x808080);
    CPen* previous = dc->SelectObject(&pen);
    // At least 1, because a pitch below one pixel would truncate to 0 and the search would find
    // the same bar again without end.
    const int step = std::max(1, static_cast<int>(m_fBarPitch));
    const int end = GetEndIndex();
    // Starts one gap to the left of 0, so that a line at x 0 still passes the distance test.
    int lastX = -kDateLineGap;
    for (int bar = region->FindTimeLabelBar(m_nFirstBar, nullptr); bar >= m_nFirstBar && bar < end;
         bar = region->FindTimeLabelBar(bar + step, nullptr)) {
        const int x = static_cast<int>(GetBarX(bar));
        // After a line at 100, a label at 119 is passed over and one at 120 gets its line. lastX
        // moves only when a line is drawn.
        if (x < lastX + kDateLineGap) continue;
        dc->MoveTo(x, m_rcDrawArea.top);
        dc->LineTo(x, m_rcDrawArea.bottom);
        lastX = x;
    }
    // The local pen must be out of the device context before it is destroyed at the end of this
    // method.
    dc->SelectObject(previous);
}
