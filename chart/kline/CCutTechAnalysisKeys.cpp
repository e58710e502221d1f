// The keys of a technical-analysis region: paging through the stocks,
// older history, zoom, the bar details and the period (OnKeyDown), and
// Enter, Esc, the cursor keys, Del and the formula steps (OnCursorKey).

#include <cstring>
#include <memory>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartInfoBrowser.h"
#include "chart/core/ChartModeParams.h"
#include "chart/core/PageInfo.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/CStockInfo.h"
#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CExpression.h"
#include "formula/CZelMainLink.h"
#include "formula/CommonIndicatorList.h"
#include "formula/DragDataRecord.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWnd.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"

namespace {

// The keyboard spirit's short command that cycles the period.
constexpr char kTechPeriodCommand[] = "08";
// The after-hours information: the key pattern of its path entry and
// the path file.
constexpr char kTechInfoKeyPattern[] = "%s盘后资讯路径";
constexpr char kTechInfoPathFile[] = "infopath.ini";
// Shift+Enter's command to the frame of the page.
constexpr UINT kTechShiftEnterCommand = 29875;
// Series flags of the indications Del removes: selection, trading-system
// and coloured-bar marks.
constexpr DWORD kTechDeletedSignals = 0x2 | 0x4 | 0x8;
// The formula kind of coloured bars, dropped on the region as a whole,
// and the formula flag of a formula drawn over the main chart.
constexpr BYTE kTechColourBarFormula = 8;
constexpr std::uint32_t kTechOverlayFormula = 0x8;
constexpr DWORD kTechLeftMarginSide = 0x10000;

// GetKeyState reports a held key in its high bit, which makes the result negative.
bool IsTechKeyHeld(int key) { return GetKeyState(key) < 0; }

// The 32-bit value of a key message's repeat count (low) and flags (high).
std::int32_t KeyValue(int repeat, int flags) {
    // Rebuilds the message parameter from its halves: repeat 1 with flags 0x14B gives 0x014B0001.
    // Flags from 0x8000 up make the result negative, which StepLeftRight uses to recognise a bar
    // number.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(flags) << 16) |
                                     (static_cast<std::uint32_t>(repeat) & 0xFFFF));
}

// The zoom record a key message of the code carries: its address is the
// message's whole parameter, which the repeat count and flags only halve.
const ZoomRecord* ZoomRecordOfKey(UINT key, UINT repeat, UINT flags) {
    const MSG* message = CWnd::GetCurrentMessage();
    // The current message is used only if its key and low half fit the arguments. A call made
    // while some other message is being handled falls back to the value rebuilt from repeat and
    // flags.
    if (message != nullptr && message->message == WM_KEYDOWN && message->wParam == key &&
        static_cast<UINT>(message->lParam & 0xFFFF) == repeat) {
        return reinterpret_cast<const ZoomRecord*>(message->lParam);
    }
    return reinterpret_cast<const ZoomRecord*>(static_cast<std::uintptr_t>(KeyValue(static_cast<int>(repeat), static_cast<int>(flags))));
}

// The period F8 goes to.
int NextPeriodCode(int period) {
    // Steps up by one and wraps from kPeriodMulti to 1. kPeriodCount leads to the day period, and
    // other codes stay as they are.
    if (period >= 1 && period < CCutTechAnalysis::kPeriodMulti) return period + 1;
    if (period == CCutTechAnalysis::kPeriodMulti) return 1;
    if (period == CCutTechAnalysis::kPeriodCount) return CCutTechAnalysis::kPeriodDay;
    return period;
}

}  // namespace

// A result of 0 lets OnCursorKey go on with the same key. Left, Up and Down rely on this: the
// history request or the zoom happens here, and the cursor is handled there afterwards.
int CCutTechAnalysis::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    DragDataRecord& pending = GetSharedDragData();
    // The short command followed by Enter acts as F8. The record is cleared so that the next Enter
    // does not repeat it.
    if (key == VK_RETURN && std::strcmp(pending.name, kTechPeriodCommand) == 0) {
        pending.Clear();
        key = VK_F8;
    }
    if (m_arrBlocks.empty()) return 0;
    CKxView* view = m_pView;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: return PageStock(key == VK_NEXT, view);
    case VK_LEFT:
        // Older history is asked for only once the first loaded bar is on screen.
        if (AtLeftEdge()) RequestOlderBars(NextHistoryBatch());
        return 0;
    case VK_UP:
        // A negative level is lifted to 0 first, so one press starts from there instead of
        // climbing back step by step.
        if (m_nZoomLevel < 0) m_nZoomLevel = 0;
        ApplyZoomLevel(1, view, FALSE);
        ShowInfoBoxForCursor();
        return 0;
    case VK_DOWN: {
        // The edge is tested before zooming out, since the zoom can change which bar comes first.
        // The request follows only if the zoom was not refused with a negative answer; a batch of
        // 0 sends nothing.
        const int batch = AtLeftEdge() ? NextHistoryBatch() : 0;
        const int zoomed = ApplyZoomLevel(-1, view, FALSE);
        ShowInfoBoxForCursor();
        if (zoomed >= 0) RequestOlderBars(batch);
        return 0;
    }
    case VK_F1:
    case VK_F2: return OpenBarDetails(view);
    case VK_F8: return CyclePeriod(repeat, flags, view);
    case kKeyZoomRecord:
    case kKeySavedZoomRecord: return ApplyZoomKey(key, ZoomRecordOfKey(key, repeat, flags));
    case kKeyPaneCount:
        // The pane count comes twice, as repeat and as flags. With 4 in both the region gets four
        // panes; unequal values or 0 are ignored.
        if (flags == 0 || repeat != flags) return 0;
        m_indicatorPanes.SetGroupCount(static_cast<int>(flags));
        return 1;
    default: return 0;
    }
}

int CCutTechAnalysis::PageStock(bool next, CKxView* view) {
    if (view == nullptr || GetStockInfo() == nullptr) return 0;
    // A copy of the view's page record, so that putting this region's stock in it does not alter
    // the view's own.
    PageInfo page = *view->GetPageInfo();
    page.stockCode = GetStockInfo()->code;
    CStockInfo* stock = view->NextStock(&page, next ? TRUE : FALSE);
    if (stock == nullptr) return 0;
    // The main block goes back to the first one before the stock changes, as it may have pointed
    // to an overlay's block.
    m_pMainBlock = m_arrBlocks.front().get();
    // SetStock's result is stored as the amount to ask for, so it has to be in place before
    // Reload. PageStock, CyclePeriod and SwitchToPendingStock share this order.
    m_periodRequest.asked = static_cast<WORD>(SetStock(static_cast<const CStockInfo*>(stock)));
    if (m_nMode == kModeFormulaLine) BuildBarsFromLine();
    if (!view->TestModeFlags()) Reload();
    return 1;
}

// False without a main figure, so no history is requested then.
bool CCutTechAnalysis::AtLeftEdge() const { return m_pMainFigure != nullptr && m_pMainFigure->GetFirstBar() == 0; }

void CCutTechAnalysis::RequestOlderBars(int count) {
    // Callers may pass 0 to say that nothing is needed, as the Down key does away from the left
    // edge.
    if (count <= 0) return;
    m_periodRequest.asked = static_cast<WORD>(count);
    m_bRequestsSent = 0;
    SendRequests(TRUE, NextRequestIndex(0));
}

void CCutTechAnalysis::ShowInfoBoxForCursor() {
    if (m_nCursorBar > 0 && m_nMode != kModeFormulaLine && m_nMode != kModeNoCursorLine) PlaceDataBox(TRUE, CRect());
}

int CCutTechAnalysis::OpenBarDetails(CKxView* view) {
    if (view == nullptr) return 1;
    ChartModeParams params;
    params.request = pageword::kBarDetail;
    if (m_pMainBlock != nullptr) {
        // The field named rect carries the address of the bars here, not a rectangle.
        params.rect = m_pMainBlock->working.data();
        // The record gets the address of a member, not of a local variable, so the count remains
        // readable after this call returns. Its value is filled in on the next line, before the
        // request goes out.
        params.barOffset = &m_nDetailBarCount;
        m_nDetailBarCount = m_pMainBlock->GetBarCount();
    }
    params.stock = GetStockInfo();
    view->OnObjectRequest(static_cast<int>(g_msgOpenDetailReport), &params);
    return 1;
}

int CCutTechAnalysis::CyclePeriod(UINT repeat, UINT flags, CKxView* view) {
    m_bForceReload = 1;
    m_pMainBlock = m_arrBlocks.front().get();
    // Equal, nonzero repeat and flags name the period directly: 5 and 5 choose period 5. Otherwise
    // the next period in the cycle is taken.
    const int period = flags != 0 && repeat == flags ? static_cast<int>(flags) : NextPeriodCode(m_nPeriod);
    m_periodRequest.asked = static_cast<WORD>(SetPeriod(period, GetStockInfo(), view, FALSE));
    if (view == nullptr || !view->TestModeFlags()) Reload();
    return 1;
}

// The key is offered in turn to OnKeyDown, to the selected figure and to the switch here; the
// first nonzero answer from the first two ends it. What the switch does not handle goes to the
// base class at the end.
int CCutTechAnalysis::OnCursorKey(UINT key, int repeat, int flags, CKxView* view) {
    // The page view offers its keys here only.
    if (const int answer = OnKeyDown(key, static_cast<UINT>(repeat), static_cast<UINT>(flags))) return answer;
    if (m_pSelectedFigure != nullptr) {
        if (const int answer = m_pSelectedFigure->OnCursorKey(key, repeat, flags, view)) return answer;
    }
    if (m_pMainFigure == nullptr || m_arrBlocks.empty()) return 0;
    const int firstBefore = m_pMainFigure->GetFirstBar();
    // The bar the cursor is to go to. The switch may change it, and a negative value means no
    // step.
    int bar = m_nCursorBar;
    bool handled = false;
    switch (key) {
    case VK_RETURN: return OnEnterKey(repeat, flags, view);
    case VK_ESCAPE: {
        const int answer = OnEscapeKey(view);
        // A negative answer says the cross cursor was just left. The key counts as handled, but
        // bar -1 keeps the step below from moving the cursor again.
        if (answer >= 0) return answer;
        handled = true;
        bar = -1;
        break;
    }
    case VK_END:
    case VK_HOME:
        // With the cross cursor on, these keys go to the first or last shown bar, and with Ctrl to
        // the ends of the data. If bars 100 to 199 of 250 are shown, Home gives 100 and End 199,
        // with Ctrl 0 and 249. The end index lies one past the last shown bar.
        if (!IsCrossCursorOn()) return StepFormula(key == VK_END, view);
        if (key == VK_HOME) {
            bar = IsTechKeyHeld(VK_CONTROL) ? 0 : firstBefore;
        } else {
            bar = IsTechKeyHeld(VK_CONTROL) ? m_pMainBlock->GetBarCount() - 1 : m_pMainFigure->GetEndIndex() - 1;
        }
        handled = true;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (!StepLeftRight(key == VK_RIGHT, repeat, flags, view, &bar)) return 0;
        handled = true;
        break;
    case VK_DELETE: return DeleteOverlaysAndSignals();
    case VK_MULTIPLY:
    case VK_OEM_PERIOD: return StepFormula(true, view);
    case VK_DIVIDE:
    case VK_OEM_2: return StepFormula(false, view);
    default: break;
    }
    // The range runs over End, Home, Left, Up, Right and Down, whose key codes are consecutive. Up
    // and Down arrive with the cursor's present bar, so its position is refreshed after their
    // zoom.
    if (key >= VK_END && key <= VK_DOWN && view != nullptr && bar >= 0) StepCursorTo(bar, view);
    // A step can scroll the chart, and then the whole region is repainted, not just the cursor.
    if (m_pMainFigure->GetFirstBar() != firstBefore) RepaintRegion(view);
    return handled ? 1 : CCutBase::OnCursorKey(key, repeat, flags, view);
}

// Puts the wanted bar in *bar and returns false only for a step left from the very first bar. The
// cursor itself is moved later, by StepCursorTo.
bool CCutTechAnalysis::StepLeftRight(bool right, int repeat, int flags, CKxView* view, int* bar) {
    const std::int32_t value = KeyValue(repeat, flags);
    // A negative value carries a bar number with its sign turned: Right with repeat 0xFFFB and
    // flags 0xFFFF is -5 and moves the cursor to bar 5 first. For Left, flags of 0xFFFF are
    // excluded.
    if (value < 0 && (right || flags != 0xFFFF)) MoveCursor(-value, -1, view);
    const int first = m_pMainFigure->GetFirstBar();
    // Without a cursor the start lies just outside the shown bars, so the first step lands on the
    // edge. With bars 100 to 199 shown, Right starts at 99 and reaches 100, and Left starts at 200
    // and reaches 199.
    if (!IsCrossCursorOn() || m_nCursorBar == -1) {
        GetPublicData()->SetChartFlags(chartflag::kCrosshair, 0);
        m_nCursorBar = -1;
        m_nLinkState = 1;
        *bar = right ? first - 1 : m_pMainFigure->GetEndIndex();
        if ((right ? *bar >= 0 : *bar > 0) && m_nMode != kModeFormulaLine && m_nMode != kModeNoCursorLine) {
            PlaceDataBox(TRUE, CRect());
        }
    } else {
        *bar = m_nCursorBar;
    }
    // Ctrl moves by a quarter of the shown bars, 25 for a hundred of them.
    const int step = IsTechKeyHeld(VK_CONTROL) ? m_pMainFigure->GetShownCount() / 4 : 1;
    *bar += right ? step : -step;
    if (*bar >= 0) return true;
    // A step past the start stops at bar 0 if it went right or if bars before the shown ones
    // exist. Left with bar 0 already at the edge fails, and OnCursorKey then returns 0.
    if (right || first > 0) {
        *bar = 0;
        return true;
    }
    return false;
}

// Undoes one state per press: pan mode, then a zoom step, then the cross cursor. Returns 1 when
// done, 0 when there was nothing to leave, and -1 after leaving the cross cursor, which tells
// OnCursorKey to finish the key itself.
int CCutTechAnalysis::OnEscapeKey(CKxView* view) {
    if (view != nullptr && view->TestViewFlags(viewflag::kPanMode)) {
        LeavePanMode(view);
        return 1;
    }
    GetPublicData()->ClearChartFlags(chartflag::kCrosshair, 0);
    if (!m_arrZoomStack.empty()) {
        ApplyZoomLevel(-1, view, FALSE);
        return 1;
    }
    if (!IsCrossCursorOn()) return 0;
    LeaveCrossCursor(view);
    return -1;
}

// The view must not be null; OnEscapeKey has checked it. The figures are told that the pan has
// ended while the view's pan mode flag is still set, and the flag is cleared after that.
void CCutTechAnalysis::LeavePanMode(CKxView* view) {
    view->ClearViewFlags(viewflag::kPanEnded, FALSE);
    const BYTE ended = CDrawTechKLine::kActionPanEnd;
    for (CDrawTechKLine* figure : KLineFigures()) figure->PanBy(1, 0, 0, 0, 0, &ended);
    view->ClearViewFlags(viewflag::kPanMode, FALSE);
    // The public arrow, then the strip's own where the mouse is.
    ::SetCursor(GetPublicData()->GetCursor(0));
    // The mouse position comes in screen coordinates and is turned into those of the view's window
    // for OnSetCursor.
    CPoint mouse;
    ::GetCursorPos(&mouse);
    ::ScreenToClient(view->GetSafeHwnd(), &mouse);
    OnSetCursor(0, mouse.x, mouse.y);
}

// Moves the cursor to the bar at the height of its close and shows the tip there as if the mouse
// had pointed at it. The bar must not be negative, which the caller has checked.
void CCutTechAnalysis::StepCursorTo(int bar, CKxView* view) {
    CDrawTechKLine* figure = GetFigure(kMainFigureId);
    if (figure == nullptr || m_pMainBlock == nullptr || m_pMainBlock->working.empty()) return;
    const KLineArray& bars = m_pMainBlock->working;
    // A bar beyond the data takes its height from the last record: with 250 bars, bar 250 uses the
    // close of bar 249.
    const KLineRecord& record = bar < m_pMainBlock->GetBarCount() ? bars[static_cast<std::size_t>(bar)] : bars.back();
    const int y = figure->DataToPoint(bar, record.close).y;
    MoveCursor(bar, y, view);
    CChartPainter* painter = figure->GetChartPainter();
    // The x position is taken after MoveCursor, so a scroll made by it is included. Adding 0.5
    // rounds to the nearest pixel: 120.6 becomes 121.
    CPoint tip(static_cast<int>(figure->GetBarX(bar) + 0.5f), y);
    // With the axis on the left, the width of that margin is taken off the x position before the
    // tip is looked up.
    if ((GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight) == 0) {
        tip.x -= painter->GetMarginRect(kTechLeftMarginSide).right;
    }
    ChartTip text;
    // The text is stored before the simulated mouse move. Without a tip the old texts are emptied,
    // so the tip of the former bar does not linger.
    if (figure->GetTipText(&text, bar, tip) != 0 && !text.text.IsEmpty()) {
        m_tipMessage.tipText = text.text;
        FormatBarTime(m_tipMessage.tipText, text.dateText);
        m_tipMessage.tipName.Empty();
        OnMouseMove(0, tip.x, tip.y);
    } else {
        m_tipMessage.tipText.Empty();
        m_tipMessage.description.Empty();
    }
}

int CCutTechAnalysis::DeleteOverlaysAndSignals() {
    m_pPendingOverlay.reset();
    if (m_pMainBlock == nullptr || m_arrBlocks.size() > 1) {
        // When the index follows the stock, Del stops here and removes neither overlays nor signal
        // figures.
        if (m_bIndexFollows) return 1;
        RemoveOverlayFigures();
    }
    // Collected first, since deleting destroys figures. With flags 0 the main figure survives even
    // if its series carries one of these signals.
    std::vector<DWORD> ids;
    for (CDrawTechKLine* figure : KLineFigures()) {
        const CTechAnalysisObj* series = figure->GetSeries();
        if (series != nullptr && (series->GetSignalFlags() & kTechDeletedSignals) != 0) ids.push_back(figure->GetId());
    }
    for (DWORD id : ids) DeleteFigure(id, 0);
    // A selected series goes last. If none is selected, or it was deleted just now, the call does
    // nothing.
    DeleteFigure(kSelectedSeriesFigure, 0);
    return 1;
}

int CCutTechAnalysis::StepFormula(bool next, CKxView* view) {
    CDrawTechKLine* pane = nullptr;
    for (CDrawTechKLine* figure : KLineFigures()) {
        // A selected figure outside the main chart takes precedence; failing that, the second loop
        // takes the first visible one.
        if (figure != m_pMainFigure && figure->IsSeriesSelected()) {
            pane = figure;
            break;
        }
    }
    if (pane == nullptr) {
        for (CDrawTechKLine* figure : KLineFigures()) {
            if (figure != m_pMainFigure && figure->IsVisible()) {
                pane = figure;
                break;
            }
        }
    }
    if (pane == nullptr || pane->GetSeries() == nullptr) return 0;
    const CString name = GetAdjacentIndicatorName(pane->GetSeries()->m_ref.formulaName, next);
    // With no neighbouring formula the key still counts as handled and the pane stays unchanged.
    if (name.IsEmpty()) return 1;
    std::unique_ptr<CTechAnalysisObj> series = CreateSeriesObject(nullptr, FALSE);
    series->SetFormula(name, 1);
    // The null figure leaves the choice of the pane to m_indicatorPanes.
    m_indicatorPanes.AttachSeriesToFigure(std::move(series), view, nullptr);
    return 1;
}

// The first case that applies wins: Shift, Ctrl, a coloured-bar formula, the history day, another
// formula or series, and last a stock. The pending record is cleared once its text has been used.
int CCutTechAnalysis::OnEnterKey(int repeat, int flags, CKxView* view) {
    if (view == nullptr) return 1;
    if (IsTechKeyHeld(VK_SHIFT)) {
        CWnd* window = view->GetWnd();
        CFrameWnd* frame = window != nullptr ? window->GetParentFrame() : nullptr;
        if (frame != nullptr) frame->SendMessage(WM_COMMAND, kTechShiftEnterCommand, 0);
        return 1;
    }
    if (IsTechKeyHeld(VK_CONTROL)) {
        // The bar's own entry is looked up only if both the information and the bar marks are
        // loaded. Otherwise the browser opens without a particular entry.
        const bool marked = m_pInfoMines != nullptr && m_pBarMarks != nullptr;
        ShowInformation(marked ? BarInformation(m_nCursorBar) : nullptr, view);
        return kKeyInformation;
    }
    if (GetZelMain(view->GetMainData()) == nullptr) return 1;
    DragDataRecord& pending = GetSharedDragData();
    // A copy, because the name is still needed in several later steps while the shared record may
    // be cleared.
    const CString name = pending.name;
    CExpression* formula = GetPublicFormulaObjects().FindFormula(name, 1);
    if (formula != nullptr && formula->GetKind() == kTechColourBarFormula) {
        RegionDropRecord record;
        record.data = reinterpret_cast<LPARAM>(formula);
        OnDropObject(0, &record);
        pending.Clear();
        return 1;
    }
    std::unique_ptr<CTechAnalysisObj> series;
    CDrawTechKLine* target = nullptr;
    if (formula != nullptr) {
        series = CreateSeriesObject(nullptr, FALSE);
        series->SetFormula(name, 1);
        // A formula drawn over the main chart is attached to the main figure; for others the
        // target stays null.
        if (formula->TestFlags(kTechOverlayFormula) != 0) target = GetFigure(kMainFigureId);
    } else {
        series = CreateSeriesObject(name, TRUE);
    }
    int bar = 0;
    // Repeat and flags both equal to VK_RETURN stand for the last bar. In other calls bar stays 0,
    // which below means the bar at the cursor.
    if (repeat == VK_RETURN && flags == VK_RETURN) {
        if (m_pMainBlock == nullptr || m_pMainBlock->working.empty()) return 1;
        bar = m_pMainBlock->GetBarCount() - 1;
    }
    if (IsDayPeriod(m_nPeriod) && m_pMainBlock != nullptr && !m_pMainBlock->working.empty() &&
        (name.IsEmpty() || bar != 0)) {
        return ShowHistoryDay(bar != 0 ? bar : m_nCursorBar, view);
    }
    // Noted before the move empties the pointer. A name that gave a series counts as used even if
    // attaching it failed, so only a name without one is looked up as a stock.
    const bool hadSeries = series != nullptr;
    if (m_indicatorPanes.AttachSeriesToFigure(std::move(series), view, target) != 0 || hadSeries) {
        pending.Clear();
        return 1;
    }
    return SwitchToPendingStock(pending, name);
}

int CCutTechAnalysis::ShowHistoryDay(int bar, CKxView* view) {
    const int last = m_pMainBlock->GetBarCount() - 1;
    const CStockInfo* stock = GetStockInfo();
    // With no cursor, or with it on the last bar, there is no earlier day to open. The command
    // code is returned, negated if a stock is present.
    if (m_nCursorBar < 0 || m_nCursorBar >= last) return stock != nullptr ? -kKeyHistoryDay : kKeyHistoryDay;
    const CMarketTable* market = stock != nullptr ? GetMarketTable(stock->code.marketType) : nullptr;
    if (market == nullptr || bar < 0 || bar > last) return kKeyHistoryDay;
    const std::int32_t key = m_pMainBlock->working[static_cast<std::size_t>(bar)].time;
    // A bar of the market's current trade date is not history, so no request is sent for it.
    if (market->marketImage.header.tradeDate == key) return kKeyHistoryDay;
    if (view->GetSafeHwnd()) ::SendMessage(view->GetSafeHwnd(), WM_COMMAND, kKeyHistoryDay, 0);
    if (m_nCursorTimeKey != key) m_nCursorTimeKey = key;
    ChartModeParams params;
    params.request = kKeyHistoryDay;
    params.date = m_nCursorTimeKey;
    // The request receives the address of the cursor bar, not a copy of its number.
    params.barOffset = &m_nCursorBar;
    params.stock = GetStockInfo();
    view->OnObjectRequest(kKeyHistoryDay, &params);
    return kKeyHistoryDay;
}

int CCutTechAnalysis::SwitchToPendingStock(DragDataRecord& pending, const CString& name) {
    // The pending code is tried first, then the typed name in two searches. If none of them finds
    // a stock, the pending record is left as it is.
    CStockInfo* stock = FindStockInfo(&pending.stockCode);
    if (stock == nullptr) stock = FindStock(name, 0, 4, FALSE);
    if (stock == nullptr) stock = FindStock(name, 0, 2, FALSE);
    if (stock == nullptr) return 0;
    const CStockInfo* current = GetStockInfo();
    // An index and an ordinary stock are not exchanged for each other here; such a switch returns
    // 0 before anything changes.
    if (current != nullptr && IsIndexCodeType(current->code.marketType) != IsIndexCodeType(stock->code.marketType)) {
        return 0;
    }
    if (m_pView != nullptr) m_pView->FreeStockList();
    m_periodRequest.asked = static_cast<WORD>(SetStock(static_cast<const CStockInfo*>(stock)));
    Reload();
    pending.Clear();
    return 1;
}

// Follows the bar's event id to its event list, from there to the slot for information and to the
// first record of that day. Each link may be missing and then gives nullptr. The result points
// into the stored group, so the caller must not free it.
const InfoIndexRecord* CCutTechAnalysis::BarInformation(int bar) const {
    if (m_pMainBlock == nullptr || bar < 0 || bar >= m_pMainBlock->GetBarCount()) return nullptr;
    const KLineRecord& record = m_pMainBlock->working[static_cast<std::size_t>(bar)];
    if ((record.flags & kBarHasEvent) == 0 || record.eventId == 0) return nullptr;
    EventNode* chain = plat::ObjectIdTable::Instance().Find<EventNode>(record.eventId);
    const EventNode* slot = chain != nullptr ? EventList::GetAt(chain, kInfoMineSlot) : nullptr;
    const auto* day = slot != nullptr ? static_cast<const InfoDateGroup*>(slot->value) : nullptr;
    return day != nullptr && !day->records.empty() ? &day->records.front() : nullptr;
}

// The result tells the caller whether the bar had an entry; without one the browser is not opened,
// unlike with Ctrl+Enter.
bool CCutTechAnalysis::ShowBarInformation(int bar, CKxView* view) {
    const InfoIndexRecord* item = BarInformation(bar);
    if (item == nullptr) return false;
    ShowInformation(item, view);
    return true;
}

void CCutTechAnalysis::ShowInformation(const InfoIndexRecord* item, CKxView* view) {
    ChartInfoRequest request;
    request.window = view != nullptr ? view->GetSafeHwnd() : HWND();
    request.keyPattern = kTechInfoKeyPattern;
    request.item = item;
    request.stock = GetStockInfo();
    // The day groups are lent to the browser, while m_pInfoMines remains their owner.
    request.dayGroups = m_pInfoMines.get();
    request.pathFile = kTechInfoPathFile;
    ShowChartInfoBrowser(request);
}
