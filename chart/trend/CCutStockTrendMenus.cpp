// The intraday region's menus and commands: which page menu the view
// shows for it, the fixed +-10 % price axis, and the interval statistics
// the view runs for a selected range.

#include <vector>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/TrendAxisApi.h"
#include "platform/afx/CCmdUI.h"
#include "comm/MarketType.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

// The page menus of the intraday page, of its compact form and of the
// compact form linked to its frame.
constexpr int kTrendPageMenu = 24300;
constexpr int kTrendLinkedMenu = 24310;
constexpr int kTrendCompactMenu = 31901;
constexpr DWORD kTrendLinkedOption = 0x1000000;
// The styles without a page menu: captioned panels and small panels.
constexpr DWORD kTrendNoMenuStyles = CCutStockTrend::kStyleCaptioned | CCutStockTrend::kStyleSmallPanel;
constexpr UINT kTrendFixedAxisCommand = 29881;
// The axis mode of the fixed +-10 % range.
constexpr BYTE kTrendFixedAxisMode = 2;
constexpr UINT kTrendIntervalStatsCommand = 28716;
constexpr UINT kTrendRemoveOverlayCommand = 28722;
// The ETF view's line menu: its item ids are the line keys.
constexpr UINT kTrendLineMenu = 10189;
constexpr UINT kTrendBackCommand = 30009;
// The region showed its menu itself.
constexpr int kTrendMenuShown = -100;
// The axis request that toggles the fixed range.
constexpr int kTrendToggleFixedAxis = 2;
// The popup of a selected range, of which only 阶段统计 stays here.
constexpr int kTrendRangeSelected = 38;
constexpr UINT kTrendRangeMenu = 26005;
// The view menu's modes: 分时走势, 量比指标, 买卖力道, 总持指标.
constexpr UINT kTrendPriceVolumeCommand = 28403;
constexpr UINT kTrendVolumeRatioCommand = 28404;
constexpr UINT kTrendBuySellCommand = 28405;
constexpr UINT kTrendOpenInterestCommand = 28406;

// Checks the item among the range's items the menu holds (a radio item
// whose neighbours may stand in other popups or be missing).
void CheckRadioAmong(CMenu* menu, UINT first, UINT last, UINT chosen) {
    for (UINT id = first; id <= last; ++id) {
        menu->CheckMenuItem(id, MF_BYCOMMAND | (id == chosen ? MF_CHECKED : MF_UNCHECKED));
    }
}

UINT ModeCommand(int mode) {
    switch (mode) {
    case CCutStockTrend::kModeBuySellForce: return kTrendBuySellCommand;
    case CCutStockTrend::kModeVolumeRatio: return kTrendVolumeRatioCommand;
    case CCutStockTrend::kModeOpenInterest: return kTrendOpenInterestCommand;
    case CCutStockTrend::kModePriceVolume: return kTrendPriceVolumeCommand;
    default: return 0;
    }
}

}  // namespace

int CCutStockTrend::GetContextMenuId(int x, int y) {
    CKxView* view = GetView();
    if (m_nMode == kModeEtfLines) {
        ShowLineMenu(x, y);
        return kTrendMenuShown;
    }
    if (view != nullptr && view->TestModeFlags()) {
        return view->HasPageOption(kTrendLinkedOption) ? kTrendLinkedMenu : kTrendCompactMenu;
    }
    return HasStyle(kTrendNoMenuStyles) ? -1 : kTrendPageMenu;
}

void CCutStockTrend::UpdateMenu(CMenu* menu) {
    if (menu == nullptr) return;
    if (MarketClass() != kMarketClassFutures) menu->DeleteMenu(kTrendOpenInterestCommand, MF_BYCOMMAND);
    if (const UINT mode = ModeCommand(m_nMode)) {
        CheckRadioAmong(menu, kTrendPriceVolumeCommand, kTrendOpenInterestCommand, mode);
    }
    if (const UINT days = GetDaysCommand()) CheckRadioAmong(menu, kTodayCommand, kLastDaysCommand, days);
}

UINT CCutStockTrend::GetDaysCommand() const {
    if (!ShowsSeveralDays()) return 0;
    return m_nExtraDays == 0 ? kTodayCommand : kFirstDaysCommand - 1 + static_cast<UINT>(m_nExtraDays);
}

int CCutStockTrend::OnContextMenuOfType(UINT type, int x, int y) {
    if (type != kTrendRangeSelected) return OnContextMenu(x, y);
    CKxView* view = GetView();
    if (view == nullptr || m_pHotFigure == nullptr || GetStockInfo() == nullptr ||
        HasStyle(kStyleHistory | kStyleSmallPanel)) {
        return 0;
    }
    CMenu menu;
    CMenu* popup = menu.LoadMenu(kTrendRangeMenu) ? menu.GetSubMenu(0) : nullptr;
    if (popup == nullptr) return 0;
    // Only the statistics stay: everything else of the popup goes.
    for (int at = static_cast<int>(popup->GetMenuItemCount()) - 1; at >= 0; --at) {
        if (popup->GetMenuItemID(at) != kTrendIntervalStatsCommand) popup->DeleteMenu(static_cast<UINT>(at), MF_BYPOSITION);
    }
    view->ShowPopupMenu(static_cast<int>(type), CPoint(x, y), popup, view->GetSafeHwnd());
    return 1;
}

void CCutStockTrend::ShowLineMenu(int x, int y) {
    CKxView* view = GetView();
    CMenu menu;
    if (view == nullptr || !menu.LoadMenu(kTrendLineMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    std::vector<WORD> keys(CTrendLineSet::kLineCount);
    keys.resize(static_cast<std::size_t>(m_series.lineSetA.GetKeys(keys.data(), static_cast<int>(keys.size()))));
    for (WORD key : keys) popup->CheckMenuItem(key, MF_BYCOMMAND | MF_CHECKED);
    CPoint screen(x, y);
    view->LPtoDP(&screen);
    ::ClientToScreen(view->GetSafeHwnd(), &screen);
    const UINT chosen = popup->TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_RIGHTBUTTON,
                                              screen.x, screen.y, CWnd::FromHandle(view->GetSafeHwnd()));
    ToggleLine(chosen);
}

void CCutStockTrend::ToggleLine(UINT command) {
    if (command == 0) return;
    if (command == kTrendBackCommand) {
        if (CKxView* view = GetView()) ::SendMessage(view->GetSafeHwnd(), WM_COMMAND, kTrendBackCommand, 0);
        return;
    }
    if (command >= CTrendLineSet::kLineCount) return;
    const auto key = static_cast<WORD>(command);
    if (m_series.lineSetA.GetLine(key) != nullptr) {
        m_series.lineSetA.RemoveLine(key);
    } else {
        m_series.lineSetA.AddKeys({key});
    }
    m_series.lineSetA.Resize(m_nSlotCount);
    RequestData();
}

BOOL CCutStockTrend::OnUpdateCommand(CCmdUI* pCmdUI) {
    if (pCmdUI->m_nID != kTrendFixedAxisCommand) return CCutBase::OnUpdateCommand(pCmdUI);
    pCmdUI->Enable();
    pCmdUI->SetCheck(m_nAxisMode == kTrendFixedAxisMode ? 1 : 0);
    return TRUE;
}

int CCutStockTrend::OnCommand(UINT id) {
    CKxView* view = GetView();
    if (GetStockInfo() == nullptr || view == nullptr) return 0;
    if (id == kTodayCommand) return ShowDays(0);
    if (id >= kFirstDaysCommand && id <= kLastDaysCommand) return ShowDays(static_cast<int>(id - kFirstDaysCommand) + 1);
    if (id == kTrendRemoveOverlayCommand) {
        RemoveOverlays(kRemoveSelectedOverlay, TRUE);
    } else if (id == kTrendFixedAxisCommand) {
        SetTrendAxisMode(&m_dAxisRange, &m_nAxisMode, kTrendToggleFixedAxis);
        RepaintRegion(view);
    } else if (id == kTrendIntervalStatsCommand) {
        view->OnObjectCommand(id, this);
    }
    auto* hot = dynamic_cast<CKxDrawObj*>(m_pHotFigure);
    return hot != nullptr && hot->IsVisible() && hot->OnCommand(id) != 0 ? 1 : 0;
}
