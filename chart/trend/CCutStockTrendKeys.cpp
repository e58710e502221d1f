// The intraday region's keys: the page keys that switch the sub-figure,
// the tick chart and the stock (fast paging asks for the last stock only),
// and the cursor keys that move the cross-hair from slot to slot.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWnd.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/win/InputApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "widgets/HistoryWindowApi.h"

namespace {

// The wait after a paging key before the stock is asked for.
constexpr UINT kTrendScrollDelayMs = 150;
// Slot answers of the cursor keys.
constexpr int kTrendKeyNotHandled = -2;
// Enter's answers: the information opened, and no stock typed (the page
// view then switches to the K-line).
constexpr int kTrendKeyInfoOpened = 2;
constexpr int kTrendKeyNoTypedStock = -40003;
// The history window's commands that step its day.
constexpr UINT kTrendHistoryPreviousDay = 10085;
constexpr UINT kTrendHistoryNextDay = 10086;
// Shift+Enter's command to the main chart's window.
constexpr UINT kTrendShiftEnterCommand = 29875;
// Search kinds of a typed name: by initials, then by name.
constexpr int kTrendSearchByInitials = 4;
constexpr int kTrendSearchByName = 2;

bool IsTrendKeyHeld(int key) { return GetKeyState(key) < 0; }

bool IsNextSubFigureKey(UINT key) { return key == VK_END || key == VK_MULTIPLY || key == VK_OEM_PERIOD; }

bool IsPreviousSubFigureKey(UINT key) { return key == VK_HOME || key == VK_DIVIDE || key == VK_OEM_2; }

// The sub-figure cycle: price and volume, buy/sell force, volume ratio,
// with open interest between for futures.
int NextSubFigureMode(int mode, bool futures) {
    switch (mode) {
    case CCutStockTrend::kModePriceVolume:
        return futures ? CCutStockTrend::kModeOpenInterest : CCutStockTrend::kModeBuySellForce;
    case CCutStockTrend::kModeOpenInterest: return CCutStockTrend::kModeBuySellForce;
    case CCutStockTrend::kModeBuySellForce: return CCutStockTrend::kModeVolumeRatio;
    case CCutStockTrend::kModeVolumeRatio: return CCutStockTrend::kModePriceVolume;
    default: return mode;
    }
}

int PreviousSubFigureMode(int mode, bool futures) {
    switch (mode) {
    case CCutStockTrend::kModePriceVolume: return CCutStockTrend::kModeVolumeRatio;
    case CCutStockTrend::kModeVolumeRatio: return CCutStockTrend::kModeBuySellForce;
    case CCutStockTrend::kModeBuySellForce:
        return futures ? CCutStockTrend::kModeOpenInterest : CCutStockTrend::kModePriceVolume;
    case CCutStockTrend::kModeOpenInterest: return CCutStockTrend::kModePriceVolume;
    default: return mode;
    }
}

bool IsCharacterMessage() {
    const MSG* message = CWnd::GetCurrentMessage();
    return message != nullptr && message->message == WM_CHAR;
}

}  // namespace

int CCutStockTrend::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    if (MainData() == nullptr || GetStockInfo() == nullptr) return 0;
    // The Tab character that follows a Tab press is the frame's.
    if (key == VK_TAB) return IsCharacterMessage() ? 0 : ToggleTickChart();
    if (key == VK_PRIOR || key == VK_NEXT) return PageStock(key == VK_NEXT);
    if (key == VK_UP || key == VK_DOWN) return StepDays(key == VK_DOWN);
    if (IsNextSubFigureKey(key)) return StepSubFigure(true);
    if (IsPreviousSubFigureKey(key)) return StepSubFigure(false);
    return 0;
}

int CCutStockTrend::ToggleTickChart() {
    if (HasStyle(kStyleHistory)) return 0;
    if (ShowsSeveralDays()) ShowDays(0);
    if (HasStyle(kStyleTick)) {
        RemoveStyle(kStyleTick);
    } else {
        AddStyle(kStyleTick);
    }
    SetSubIndicator(kModePriceVolume, FALSE);
    ResetForStock(GetStockInfo());
    RemoveOverlays(kRemoveAllOverlays, FALSE);
    RequestData();
    return 1;
}

int CCutStockTrend::PageStock(bool next) {
    CKxView* view = GetView();
    if (view == nullptr) return 0;
    if (HasStyle(kStyleHistory)) return StepHistoryDay(next);
    PageInfo page = *view->GetPageInfo();
    page.stockCode = GetStockInfo()->code;
    CStockInfo* stock = view->NextStock(&page, next ? TRUE : FALSE);
    if (stock == nullptr) return 1;
    const bool multiDay = HasStyle(kStyleMultiDay);
    const int extraDays = m_nExtraDays;
    SetStock(static_cast<const CStockInfo*>(stock));
    view->SyncRightPaneStock(stock);
    if (multiDay) {
        // The new stock's days, today's as well, at once.
        ShowDays(extraDays);
        m_bTickFlag = 1;
        RequestData();
    } else if (!view->TestModeFlags()) {
        ArmScrollTimer(view);
    }
    return 1;
}

int CCutStockTrend::StepHistoryDay(bool next) {
    // The history window moves the K-line that asked for the day a bar,
    // which shows the day before or after.
    CWnd* history = GetHistoryWindow();
    if (history == nullptr) return 0;
    history->SendMessage(WM_COMMAND, next ? kTrendHistoryNextDay : kTrendHistoryPreviousDay, 0);
    return 1;
}

void CCutStockTrend::ArmScrollTimer(CKxView* view) {
    KillScrollTimer();
    const HWND window = view->GetSafeHwnd();
    if (!window) return;
    // The region's id in the object table names it: a timer that outlives
    // the region finds nothing.
    m_hScrollWindow = window;
    m_nScrollTimer = ::SetTimer(window, m_nRequestKey, kTrendScrollDelayMs, &CCutStockTrend::TrendRequestTimerProc);
}

void CCutStockTrend::KillScrollTimer() {
    if (m_nScrollTimer != 0) ::KillTimer(m_hScrollWindow, m_nScrollTimer);
    m_nScrollTimer = 0;
    m_hScrollWindow = HWND();
}

void CCutStockTrend::TrendRequestTimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(window, id);
    auto* region = plat::ObjectIdTable::Instance().Find<CCutStockTrend>(static_cast<DWORD>(id));
    if (region == nullptr) return;
    region->m_nScrollTimer = 0;
    region->RequestData();
}

int CCutStockTrend::StepSubFigure(bool next) {
    CKxView* view = GetView();
    const WORD marketClass = static_cast<WORD>(MarketClass());
    if (view == nullptr || HasStyle(kStyleTick) || marketClass == kMarketClassForex ||
        marketClass == kMarketClassForeign) {
        return 0;
    }
    const bool futures = marketClass == kMarketClassFutures;
    const int mode = next ? NextSubFigureMode(m_nMode, futures) : PreviousSubFigureMode(m_nMode, futures);
    if (mode == m_nMode) return 0;
    m_nMode = mode;
    CRect client = m_rect;
    view->GetViewRect(&client);
    Layout(client, view, 0);
    ShowSubFigureCursor(view);
    m_bBuySellWanted = mode == kModeBuySellForce ? TRUE : FALSE;
    m_bOpenInterestWanted = mode == kModeOpenInterest ? TRUE : FALSE;
    if (m_bBuySellWanted || m_bOpenInterestWanted) RequestData();
    return 1;
}

int CCutStockTrend::OnCursorKey(UINT key, int repeat, int flags, CKxView* view) {
    // The page's key dispatch offers keys here only: the page keys go first.
    if (const int used = OnKeyDown(key, static_cast<UINT>(repeat), static_cast<UINT>(flags))) return used;
    if (auto* hot = dynamic_cast<CKxDrawObj*>(m_pHotFigure)) {
        if (const int used = hot->OnCursorKey(key, repeat, flags, view)) return used;
    }
    if (view == nullptr) view = GetView();
    if (m_pPrice == nullptr || GetStockInfo() == nullptr || view == nullptr) return 0;
    switch (key) {
    case VK_ESCAPE:
        if (!IsCursorShown()) return 0;
        HideAxisLabels();
        return 1;
    case VK_RETURN: return OnEnterKey(view);
    case VK_DELETE:
        RemoveOverlays(kRemoveAllOverlays, TRUE);
        RepaintRegion(view);
        return 1;
    default: break;
    }
    const int slot = CursorKeySlot(key);
    if (slot == kTrendKeyNotHandled) return CCutBase::OnCursorKey(key, repeat, flags, view);
    MoveCursorTo(slot, view);
    return 1;
}

int CCutStockTrend::OnEnterKey(CKxView* view) {
    if (IsTrendKeyHeld(VK_SHIFT)) {
        // The chart's frame routes the command to the chart shown.
        CWnd* window = view->GetWnd();
        CFrameWnd* frame = window != nullptr ? window->GetParentFrame() : nullptr;
        if (frame != nullptr) frame->SendMessage(WM_COMMAND, kTrendShiftEnterCommand, 0);
        return 1;
    }
    if (IsTrendKeyHeld(VK_CONTROL)) {
        OpenInfoAtSlot(m_nCursorSlot);
        return kTrendKeyInfoOpened;
    }
    return TakeTypedStock(view);
}

int CCutStockTrend::TakeTypedStock(CKxView* view) {
    DragDataRecord& typed = GetSharedDragData();
    CStockInfo* stock = FindStockOrCurrent(&typed.stockCode, FALSE);
    if (stock == nullptr && typed.HasName()) {
        const CString name(typed.name);
        stock = FindStock(name, 0, kTrendSearchByInitials, FALSE);
        if (stock == nullptr) stock = FindStock(name, 0, kTrendSearchByName, FALSE);
    }
    // The pick of the page's own stock is the one that opened it, still
    // held: nothing was typed since.
    if (stock != nullptr && GetStockInfo() != nullptr && stock->code == GetStockInfo()->code) {
        typed.Clear();
        stock = nullptr;
    }
    if (stock == nullptr) return kTrendKeyNoTypedStock;
    if (IsIndexCodeType(stock->code.marketType) != IsIndexCodeType(GetStockInfo()->code.marketType)) return 0;
    view->FreeStockList();
    SetStock(static_cast<const CStockInfo*>(stock));
    RequestData();
    typed.Clear();
    return 1;
}

int CCutStockTrend::CursorKeySlot(UINT key) const {
    const int first = m_pPrice->GetFirstBar();
    const int last = std::min(m_pPrice->GetEndIndex(), m_nReceived) - 1;
    const bool shown = IsCursorShown();
    const bool ctrl = IsTrendKeyHeld(VK_CONTROL);
    const int step = ctrl ? m_pPrice->GetShownCount() / 4 : 1;
    if (m_nReceived < 1) return kTrendKeyNotHandled;
    switch (key) {
    case VK_END:
        if (!shown) return kTrendKeyNotHandled;
        return ctrl ? m_nReceived - 1 : last;
    case VK_HOME:
        if (!shown) return kTrendKeyNotHandled;
        return ctrl ? 0 : first;
    case VK_LEFT:
        if (!shown) return last;
        if (m_nCursorSlot - step >= 0) return m_nCursorSlot - step;
        return first == 0 ? kTrendKeyNotHandled : 0;
    case VK_RIGHT:
        if (!shown) return first;
        return std::min(m_nCursorSlot + step, m_nReceived - 1);
    default: return kTrendKeyNotHandled;
    }
}

void CCutStockTrend::MoveCursorTo(int slot, CKxView* view) {
    if (slot < 0 || slot >= m_nReceived) return;
    const int first = m_pPrice->GetFirstBar();
    const std::int32_t price = m_series.minutes[static_cast<std::size_t>(slot)].price;
    const CChartPainter* painter = m_pPrice->GetPainter();
    SetCursor(slot, painter->GetDrawArea().bottom - painter->ValueToY(price), view);
    HideAxisLabels();
    if (m_pPrice->GetFirstBar() != first) RepaintRegion(view);
}
