// The cursor of a technical-analysis region: the cross cursor, drawn in
// XOR so that drawing it again erases it without repainting the figures,
// the values of the cursor bar in the data box, and the time texts of
// bars.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CrossCursorPen.h"
#include "chart/kline/ViewWindowDC.h"
#include "chart/figure/CCutPageBox.h"
#include "comm/CStockInfo.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "formula/FormulaText.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "foundation/ValueText.h"
#include "foundation/ViewFlagBits.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

namespace {

// Market type whose change is a price difference.
constexpr WORD kTechDifferenceMarket = 0x5900;
// Box kinds besides the bar kind.
constexpr int kTechHongKongKind = 0x204;
// These two bits are added to the box kind to tell the box which texts follow: 0x40 when volume
// and amount are left out, 0x100 when the amount is an unscaled number.
constexpr int kTechNoAmountBit = 0x40;
constexpr int kTechPlainAmountBit = 0x100;
// A share count at or below this is treated as unknown, which keeps a count of 0 out of the
// turnover calculation.
constexpr double kTechLeastShares = 0.0001;
// Keys above this are minute keys, (year - 1990) * 10^8 + MMDDhhmm.
constexpr std::uint32_t kTechLastDateKey = 99991231;
constexpr std::uint32_t kTechMinuteKeyDay = 100000000;

CString ZeroPercentText() { return " 0.00%"; }

// A percentage with its sign against 0.
CString PercentText(double percent) {
    return percent == 0.0 ? ZeroPercentText() : FormatDoubleText(percent, 0, 1, 2, kValueTextPercent);
}

// The unsigned value scaled by the first step it reaches, with its unit.
struct ScaleStep {
    // The threshold and the divisor are separate, so a unit can start later than its own size. The
    // 万 step for volumes starts at 1000000 but divides by 10000, and its smallest text is
    // therefore 100万.
    double from;
    int divisor;
    bool withDecimals;
    const char* unit;
};

// The steps must run from the largest threshold down, because the first one reached is used. A
// value below them all, or a negative one, is printed whole without a unit.
CString ScaledText(double value, const ScaleStep* steps, std::size_t count, short decimals) {
    for (std::size_t i = 0; i < count; ++i) {
        const ScaleStep& step = steps[i];
        if (value < step.from) continue;
        return FormatDoubleText(value, 0, step.divisor, step.withDecimals ? decimals : 0, kValueTextNoPlus) + step.unit;
    }
    return FormatDoubleText(value, 0, 1, 0, kValueTextNoPlus);
}

CString VolumeText(std::uint32_t volume) {
    // For example, 1234567 misses 1e9 but reaches 1e6, is divided by 10000 and shown without
    // decimals as 123万. 2500000000 reaches the first step and becomes 25亿.
    static constexpr ScaleStep kSteps[] = {{1e9, 100000000, false, "亿"}, {1e6, 10000, false, "万"}};
    return ScaledText(volume, kSteps, std::size(kSteps), 0);
}

CString AmountText(std::int32_t amount, short decimals) {
    // An amount of 250000 reaches 1e5 and is divided by 100000, giving 2.5 with the unit 亿 and the
    // caller's number of decimals. The 万 step has no decimals: 1230 becomes 123万.
    static constexpr ScaleStep kSteps[] = {
        {1e8, 100000000, true, "千亿"}, {1e5, 100000, true, "亿"}, {10, 10, false, "万"}};
    return ScaledText(amount, kSteps, std::size(kSteps), decimals);
}

}  // namespace

// The main figure must exist; both callers test it first. The cross spans from the main figure's
// top margin to the bottom margin of the lowest figure, or of the main one if there is no other.
// LineTo leaves out its end point, so the right and bottom values are not drawn themselves.
CRect CCutTechAnalysis::CrossCursorBounds() const {
    CChartPainter* top = m_pMainFigure->GetChartPainter();
    CDrawTechKLine* lowest = m_pBottomFigure != nullptr ? m_pBottomFigure : m_pMainFigure;
    const CRect chart = top->GetDrawArea();
    const CRect main = m_pMainFigure->GetRect();
    const CRect below = lowest->GetRect();
    return {chart.left + 1, main.top + top->GetMargin(1)->size + 1, chart.right,
            below.bottom - lowest->GetChartPainter()->GetMargin(3)->size};
}

// The same call draws and erases, so m_nCursorBar and m_nCrossY must still hold the values of the
// last drawing when the cross is to be removed. Changing either one first would leave the old
// lines on the screen.
void CCutTechAnalysis::DrawCrossCursor(CDC* dc) {
    if (dc == nullptr || !IsCrossCursorOn() || m_nCursorBar < 0 || m_pMainFigure == nullptr) return;
    const CRect bounds = CrossCursorBounds();
    const CrossCursorPen pen(dc);
    const float x = m_pMainFigure->GetBarX(m_nCursorBar);
    // A negative x means there is no place for the vertical line. The horizontal one is still
    // drawn, except in the two modes without it or when m_nCrossY is negative.
    if (x >= 0.0f) {
        dc->MoveTo(static_cast<int>(x), bounds.top);
        dc->LineTo(static_cast<int>(x), bounds.bottom);
    }
    if (m_nMode != kModeFormulaLine && m_nMode != kModeNoCursorLine && m_nCrossY >= 0) {
        dc->MoveTo(bounds.left, m_nCrossY);
        dc->LineTo(bounds.right, m_nCrossY);
    }
}

void CCutTechAnalysis::Draw(CDC* dc, const RECT& clip) {
    (void)clip;
    // While the view has kPanMoved set, the cross is left out of the repaint. MoveCursor tests the
    // same flag so as to know about this.
    if (m_pView == nullptr || !m_pView->TestViewFlags(viewflag::kPanMoved)) DrawCrossCursor(dc);
    DrawTimeAxis(dc);
    DrawCostPicture(dc);
}

void CCutTechAnalysis::MoveCursor(int bar, int y, CKxView* view) {
    if (view == nullptr) view = m_pView;
    if (m_pMainFigure == nullptr) return;
    if ((GetPublicData()->ChartFlags()[0] & chartflag::kCrosshair) != 0 && y >= 0) {
        const CRect bounds = CrossCursorBounds();
        // The inner max keeps the upper limit from falling below the lower one in a very flat
        // region, since std::clamp is undefined for reversed limits.
        y = std::clamp(y, static_cast<int>(bounds.top), std::max(static_cast<int>(bounds.top), static_cast<int>(bounds.bottom)));
    }
    ViewWindowDC dc(view);
    const bool skip = view != nullptr && view->TestViewFlags(viewflag::kPanMoved);
    // On the same bar just the horizontal line has to move: erase at the old height, store the new
    // one, draw again. The figures are not told, because their bar has not changed.
    if (bar == m_nCursorBar) {
        if (skip || !IsCrossCursorOn() || y == m_nCrossY) return;
        DrawCrossCursor(dc.Get());
        m_nCrossY = y;
        DrawCrossCursor(dc.Get());
        UpdateCursorTexts(view, dc.Get());
        return;
    }
    // This normally erases the old cross. If the last paint left it out because of kPanMoved, the
    // same XOR puts it back at the old bar, and the call then clears the flag and returns without
    // moving the cursor. The view cannot be null in that branch, as skip is true just for an
    // existing one.
    if (m_nCursorBar >= 0) DrawCrossCursor(dc.Get());
    if (skip) {
        view->ClearViewFlags(viewflag::kPanMoved, FALSE);
        return;
    }
    m_nCursorBar = bar;
    if (IsCrossCursorOn()) m_nCrossY = y;
    // A negative bar ends here, with the old cross erased and no new one drawn. The figures keep
    // the bar they were last given.
    if (bar < 0) return;
    // The figures receive the new bar and the DC before the cross is drawn, so that its lines go
    // over what they paint.
    for (CDrawTechKLine* figure : KLineFigures()) figure->SetCursorBar(bar, view, dc.Get());
    DrawCrossCursor(dc.Get());
    UpdateCursorTexts(view, dc.Get());
}

void CCutTechAnalysis::UpdateCursorTexts(CKxView* view, CDC* dc) {
    (void)view;
    if (m_nMode == kModeFormulaLine || m_nMode == kModeNoCursorLine || m_nCursorBar < 0) return;
    DrawCostPicture(dc);
    // The cursor bar can lie beyond the block's bars when the block has become shorter. The data
    // box then keeps its earlier texts.
    if (m_pMainBlock == nullptr || m_nCursorBar >= m_pMainBlock->GetBarCount()) return;
    DataBoxRecord record;
    GetDataBoxRecord(0, 0, &record);
    BuildCursorValueTexts(record.bar);
    if ((GetPublicData()->ChartFlags()[0] & chartflag::kCostShown) != 0) RecalcCostDistribution(nullptr, m_nCursorBar);
}

// A point with both coordinates above 0 asks for the bar under it, and any other point for the
// cursor bar; UpdateCursorTexts passes 0, 0 for that reason. AcceptsAt is false without a main
// figure, which protects the hit test. If no bar is found, the bar part keeps its default values
// while stock, description and period are still filled, and the answer is 1.
int CCutTechAnalysis::GetDataBoxRecord(int x, int y, DataBoxRecord* record) {
    int bar = m_nCursorBar;
    if (x > 0 && y > 0) bar = AcceptsAt(1, x, y) ? m_pMainFigure->HitTestBar(x, y, FALSE) : -1;
    record->bar = CursorValueRecord();
    if (m_pMainBlock != nullptr && bar >= 0 && bar < m_pMainBlock->GetBarCount()) {
        const KLineArray& bars = m_pMainBlock->working;
        const KLineRecord& at = bars[static_cast<std::size_t>(bar)];
        record->bar.time = at.time;
        record->bar.open = at.open;
        record->bar.high = at.high;
        record->bar.low = at.low;
        record->bar.close = at.close;
        record->bar.amount = at.amount;
        // The division is in whole numbers, so 1250 with a unit of 100 gives 12. A unit of 0 or
        // less counts as 1.
        record->bar.volume = at.volume / static_cast<std::uint32_t>(std::max(m_nVolumeUnit, 1));
        record->bar.interest = at.extra;
        // The first bar has no bar before it and gets 0, which CursorValueTexts reads as no
        // previous close.
        record->bar.previousClose = bar > 0 ? bars[static_cast<std::size_t>(bar) - 1].close : 0;
    }
    record->stock = GetStockInfo();
    record->description = static_cast<float>(std::atof(m_tipMessage.description.GetString()));
    record->period = m_nPeriod;
    return 1;
}

BOOL CCutTechAnalysis::AcceptsAt(int asker, int x, int y) {
    if (asker == 0 || m_pMainFigure == nullptr) return FALSE;
    const CPoint point(x, y);
    for (CDrawTechKLine* figure : KLineFigures()) {
        if (figure->IsVisible() && figure->GetChartPainter()->GetDrawArea().PtInRect(point)) return TRUE;
    }
    return FALSE;
}

// Without a stock just the price unit and the decimals are set. Without a finance record the share
// count is 0, which makes the turnover text a zero percentage.
CCutTechAnalysis::CursorTextMarket CCutTechAnalysis::TextMarket() const {
    CursorTextMarket market;
    market.priceUnit = m_nPriceUnit;
    market.decimals = m_nPriceDecimals;
    if (const CStockInfo* stock = GetStockInfo()) {
        market.marketType = stock->code.marketType;
        const FinanceRecord* finance = FindFinanceRecord(&stock->code);
        market.shares = finance != nullptr ? GetCirculatingShares(finance->values, &stock->code) : 0.0;
    }
    return market;
}

void CCutTechAnalysis::BuildCursorValueTexts(const CursorValueRecord& record) {
    int kind = 0;
    std::vector<CString> texts = CursorValueTexts(record, TextMarket(), m_tipMessage.description, &kind);
    ShowDataBox(m_nCursorBar, 0, kind, &texts, 0);
}

// The texts have no labels, so their order matters, and the kind handed back must match the texts
// that were pushed. Whoever adds or leaves out a text here has to change the kind with it.
std::vector<CString> CCutTechAnalysis::CursorValueTexts(const CursorValueRecord& record, const CursorTextMarket& market,
                                                        const CString& description, int* kind) {
    const WORD marketClass = MarketClassOf(market.marketType);
    // Without a previous close the bar's own close is the reference, so the change of the first
    // bar is 0.
    const int reference = record.previousClose != 0 ? record.previousClose : record.close;
    const short decimals = market.decimals;
    int boxKind = CCutPageBox::kBarKind;
    std::vector<CString> texts;
    // The box shows a date whole and splits a month-day-time in two.
    const auto key = static_cast<std::uint32_t>(record.time);
    CString date;
    date.Format(" %u", key > kTechLastDateKey ? key % kTechMinuteKeyDay : key);
    texts.push_back(date);
    for (std::int32_t price : {record.open, record.high, record.low, record.close}) {
        texts.push_back(FormatIntText(price, reference, market.priceUnit, decimals, 0));
    }
    if (marketClass != kMarketClassForex) texts.push_back(VolumeText(record.volume));
    if (marketClass == kMarketClassHongKong) boxKind = kTechHongKongKind;
    if (marketClass == kMarketClassForex) {
        boxKind |= kTechNoAmountBit;
    } else if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) {
        texts.push_back(FormatIntText(record.amount, 0, 1, 0, kValueTextNoPlus));
        boxKind |= kTechPlainAmountBit;
    } else {
        texts.push_back(AmountText(record.amount, decimals));
    }
    const bool difference = market.marketType == kTechDifferenceMarket;
    if (difference) {
        texts.push_back(FormatIntText(record.close - reference, 0, market.priceUnit, decimals, 0));
    } else {
        // With a close of 1050 and a reference of 1000 this gives 50 * 100 / 1000 = 5 percent. A
        // close or reference of 0 gives the zero text, which also avoids dividing by 0.
        texts.push_back(record.close == 0 || reference == 0 ? ZeroPercentText()
                                                            : PercentText((record.close - reference) * 100.0 / reference));
    }
    if (marketClass == kMarketClassStock) {
        CString turnover = ZeroPercentText();
        if (market.shares > kTechLeastShares) {
            CString number;
            number.Format("%.2f", TurnoverPercent(record.volume, market.shares));
            turnover = "-" + TrimNumberText(number) + "%";
        }
        texts.push_back(turnover);
        const int subMarket = SubMarketOf(market.marketType);
        // For these three sub-markets the kind is replaced, not extended; a bar of the stock class
        // has collected no extra bits by now. The value is in thousandths, so 1250 stands for
        // 1.25, and a negative one is shown like 0.
        if (subMarket == 4 || subMarket == 8 || subMarket == 3) {
            const std::int32_t value = std::max(record.interest, 0);
            texts.push_back(value == 0 ? ZeroPercentText() : FormatIntText(value, 0, 1000, decimals, kValueTextNoPlus));
            boxKind = subMarket == 3 ? CCutPageBox::kInterestBarKind : CCutPageBox::kNetValueBarKind;
        }
    }
    // The range of the bar is measured against the real previous close, not the fallback
    // reference: high 1080, low 1020 and previous close 1000 give 6 percent. The market that shows
    // differences gets an empty text to hold the place, while a bar without a previous close has
    // one text fewer.
    if (record.previousClose != 0) {
        texts.push_back(difference ? CString()
                                   : PercentText((record.high - record.low) * 100.0 / record.previousClose));
    }
    texts.push_back(" " + description);
    if (kind != nullptr) *kind = boxKind;
    return texts;
}

// The result is written to out at the very end, so text may point into out's own buffer. A text
// that reads as 0 gives an empty result.
CString& CCutTechAnalysis::FormatBarTime(CString& out, LPCTSTR text) const {
    const std::uint32_t value = static_cast<std::uint32_t>(std::strtoull(text, nullptr, 10));
    CString formatted;
    if (value != 0) {
        if (m_nPeriod == kPeriodMulti && m_nPeriodSubKind == 2) {
            // The digits are month, day, hour, minute and second: 612103045 becomes
            // 06/12-10:30:45.
            formatted.Format("%02u/%02u-%02u:%02u:%02u", value / 100000000, value / 1000000 % 100,
                             value % 1000000 / 10000, value % 1000000 / 100 % 100, value % 100);
        } else if (m_nPeriod == kPeriodMulti && m_nPeriodSubKind == 1) {
            // The leading digits count years from 1990: 3406121030 gives 34 + 1990 and so
            // 2024/06/12-10:30.
            formatted.Format("%04u/%02u/%02u-%02u:%02u", value / 100000000 + 1990, value / 1000000 % 100,
                             value % 1000000 / 10000, value % 1000000 / 100 % 100, value % 100);
        } else if ((m_nPeriod >= 1 && m_nPeriod <= kPeriodMulti) || m_nPeriod == kPeriodCount) {
            const bool day = IsDayPeriod(m_nPeriod) != FALSE;
            BarDateTime time;
            DecodeBarTime(day ? kPeriodDay : 1, value, &time);
            // This turns the weekday number 0 to 6 into the 1 to 7 that the name lookup is given:
            // 0 becomes 2, 5 becomes 7, and 6 wraps round to 1.
            const CString weekday = GetWeekdayName((Weekday(time.year, time.month, time.day) + 1) % 7 + 1);
            if (day) {
                formatted.Format("%04d/%02d/%02d,%s", time.year, time.month, time.day, weekday.GetString());
            } else {
                formatted.Format("%04d/%02d/%02d/%02d:%02d,%s", time.year, time.month, time.day, time.hour,
                                 time.minute, weekday.GetString());
            }
        }
    }
    // A period that none of the branches handles leaves formatted empty, and the text is then
    // handed back as it came.
    out = value == 0 ? CString() : formatted.IsEmpty() ? CString(text) : formatted;
    return out;
}

void CCutTechAnalysis::SetCrossState(int n) {
    if (n != 0) {
        m_nLinkState = n + 1;
        if (m_nCursorBar < 0 && m_pView != nullptr) m_pView->RepaintObject(this);
        return;
    }
    m_nLinkState = 0;
    m_nCursorBar = -1;
    PlaceDataBox(FALSE, CRect());
}

void CCutTechAnalysis::ToggleCrossCursor(int asker, CKxView* view) {
    // An asker below 1 leaves the switch to the selected figure if there is one; otherwise the
    // region switches its own cursor.
    if (asker < 1 && m_pSelectedFigure != nullptr) {
        m_pSelectedFigure->ToggleCrossCursor(asker, view);
        return;
    }
    if (view == nullptr) view = m_pView;
    // The data-edit window shows the cursor bar's values instead.
    if (m_nCursorBar >= 0 && ::IsWindow(DataEditWindow()) && ::IsWindowVisible(DataEditWindow())) {
        ::SendMessage(DataEditWindow(), g_msgCompileData, 0, reinterpret_cast<LPARAM>(this));
        return;
    }
    if ((GetPublicData()->ChartFlags()[0] & chartflag::kCrosshair) != 0) {
        m_nLinkState = -1;
        PlaceDataBox(FALSE, CRect());
        // The flag is cleared before the repaint is requested, so that the region is painted in
        // its new state.
        GetPublicData()->ClearChartFlags(chartflag::kCrosshair, 0);
        if (view != nullptr) view->RepaintObject(this);
        return;
    }
    m_nLinkState = 1;
    // With the bar at -1 the next MoveCursor skips its erasing step. There is no cross on the
    // screen yet, and an XOR here would draw a stray one.
    m_nCursorBar = -1;
    if (m_nMode != kModeFormulaLine && m_nMode != kModeNoCursorLine) PlaceDataBox(TRUE, CRect());
    GetPublicData()->SetChartFlags(chartflag::kCrosshair, 0);
    // A mouse move follows at once and places the cursor.
    CPoint cursor;
    if (::GetCursorPos(&cursor)) ::SetCursorPos(cursor.x, cursor.y + 1);
}
