// The intraday region's menus and commands: which page menu the view
// shows for it, the fixed +-10 % price axis, and the interval statistics
// the view runs for a selected range.

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/TrendAxisApi.h"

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
// Today alone, and the last 2 to 12 days (extra days = id - 29936).
constexpr UINT kTrendTodayCommand = 29858;
constexpr UINT kTrendFirstDaysCommand = 29937;
constexpr UINT kTrendLastDaysCommand = 29947;
constexpr UINT kTrendDaysBase = 29936;
// The axis request that toggles the fixed range.
constexpr int kTrendToggleFixedAxis = 2;

}  // namespace

int CCutStockTrend::GetContextMenuId(int x, int y) {
    (void)x, (void)y;
    CKxView* view = GetView();
    if (view != nullptr && view->TestModeFlags()) {
        return view->HasPageOption(kTrendLinkedOption) ? kTrendLinkedMenu : kTrendCompactMenu;
    }
    return HasStyle(kTrendNoMenuStyles) ? -1 : kTrendPageMenu;
}

int CCutStockTrend::ShowDays(int extraDays) {
    // The days held are asked for again: the merge of the days answered
    // fills them in order.
    RemoveStyle(kStyleTick);
    if (extraDays == 0) RemoveStyle(kStyleMultiDay);
    m_nExtraDays = extraDays;
    m_pastDays.clear();
    ResetForStock(GetStockInfo());
    return 1;
}

int CCutStockTrend::OnCommand(UINT id) {
    CKxView* view = GetView();
    if (GetStockInfo() == nullptr || view == nullptr) return 0;
    if (id == kTrendTodayCommand) return ShowDays(0);
    if (id >= kTrendFirstDaysCommand && id <= kTrendLastDaysCommand) return ShowDays(static_cast<int>(id - kTrendDaysBase));
    if (id == kTrendFixedAxisCommand) {
        SetTrendAxisMode(&m_dAxisRange, &m_nAxisMode, kTrendToggleFixedAxis);
        RepaintRegion(view);
    } else if (id == kTrendIntervalStatsCommand) {
        view->OnObjectCommand(id, this);
    }
    auto* hot = dynamic_cast<CKxDrawObj*>(m_pHotFigure);
    return hot != nullptr && hot->IsVisible() && hot->OnCommand(id) != 0 ? 1 : 0;
}
