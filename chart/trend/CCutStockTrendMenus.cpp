// The intraday region's menus and commands: which page menu the view
// shows for it, the fixed +-10 % price axis, and the interval statistics
// the view runs for a selected range.

#include <vector>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/TrendAxisApi.h"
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
constexpr UINT kTrendIntervalStatsCommand = 28716;
constexpr UINT kTrendRemoveOverlayCommand = 28722;
// The ETF view's line menu: its item ids are the line keys.
constexpr UINT kTrendLineMenu = 10189;
constexpr UINT kTrendBackCommand = 30009;
// The region showed its menu itself.
constexpr int kTrendMenuShown = -100;
// The axis request that toggles the fixed range.
constexpr int kTrendToggleFixedAxis = 2;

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
