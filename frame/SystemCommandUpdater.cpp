/*
 * Decides how a system command's menu or tool bar item looks: enabled or grey, checked,
 * radio-marked, renamed, or expanded into a list. One CCmdUI passes through a chain of rules in
 * which the first taker ends the search: the page view, the program-wide list, the pageless list,
 * then the rule groups, and last the chart rule, which greys whatever is left outside the K-line
 * pages. A rule that returns true has claimed the id even if it changed nothing, and that keeps
 * the chart rule away from it. The rules read the active page and its command interface, both
 * taken once at construction, besides the settings' chart flags and the bars.
 */
#include "frame/SystemCommandUpdater.h"

#include <algorithm>
#include <array>

#include "comm/CStockInfo.h"
#include "comm/CommDataManager.h"
#include "comm/MarketType.h"
#include "foundation/PageWord.h"
#include "foundation/SystemUtilities.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/MarketCategoryMenuApi.h"
#include "frame/NavigatorBarApi.h"
#include "frame/PageViewCommands.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/CMainFrame.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/NewsTickerApi.h"

namespace {

// The commands whose windows do not depend on the page shown: enabled on
// every page.
constexpr UINT kBrokerSeatCommand = 29991;
constexpr UINT kDataManagementCommand = 30026;
constexpr UINT kDataDownloadCommand = 30025;
// The update checks (30016, 30021 自动升级).
constexpr UINT kUpdateCheckCommand = 30016;
constexpr UINT kAutoUpdateCommand = 30021;
// The block windows (29810 板块组合计算, 29998 加入到板块, 30023 设置自选,
// 30039 批量加入板块, 30045 所属板块) are among them, and the dialogs of
// companies listed in several markets (29809 联动分析) and of Hong Kong
// options (30060 港股期权), and the consulting service's grade wizard
// (30034 连接到资讯). So are the screening windows (29864 条件选股, 29865
// 定制选股, 29866 指标选股) and the alarm system (29869 预警系统), which
// work over stock ranges of their own, the account dialog (29811 添加账户)
// and the background requester's window (29930 数据请求). So are the
// information pages (30054 数据搜索, 26040 特色资料浏览).
constexpr std::array<UINT, 34> kProgramWideCommands = {
    syscmd::kSystemSettings, syscmd::kFontSettings,   syscmd::kReconnect,   syscmd::kFormulaManager,
    syscmd::kTipOfTheDay,    syscmd::kChangePassword, syscmd::kMainToolBar, syscmd::kStatusBar,
    kBrokerSeatCommand,      29813,                   29814,                29815,
    29818,                   30059,                   kDataManagementCommand, 29810,
    29998,                   30023,                   30039,                30045,
    29809,                   30060,                   30034,                kUpdateCheckCommand,
    kAutoUpdateCommand,      kDataDownloadCommand,    29864,                29865,
    29866,                   29869,                   29811,                29930,
    syscmd::kSearchPage,     syscmd::kSpecialPage};
// The commands that work without a page view.
constexpr std::array<UINT, 12> kPagelessCommands = {29797, 29894, 29925, 29926, 29928, 29998,
                                                     30009, 30012, 30013, 30014, 30017, 30045};
// The hosted grid's commands that the table menus offer (29999 the table
// page of its stock, 30033 the column chooser, 30044 the stock taken out,
// 30064 the stocks exported): the rule for every other item would grey
// them on the pages that host a grid, and a grey command is never run.
constexpr std::array<UINT, 4> kHostedGridCommands = {29999, 30033, 30044, 30064};
// The stage-sort dialog (29895 阶段排序, 29918 区间分析报表), which fills
// the interval report.
constexpr std::array<UINT, 2> kStageSortCommands = {29895, 29918};
// Market words (without their low nibble) whose stocks have no Gann charts.
constexpr std::array<WORD, 4> kMarketsWithoutGann = {0x1400, 0x1800, 0x2400, 0x2800};
// Compared with the top nibble of a market word: 0x1400 & 0xF000 gives 0x1000 and matches, 0x2400
// gives 0x2000 and does not.
constexpr WORD kStockClassBits = 0x1000;
constexpr DWORD kTickFigureStyle = 0x400000;

// The star field (114) writes its stars as text too.
bool IsExportableRecord(int type) {
    // The numbers are page record types, not the page kinds that IsPageKind compares. Both ends of
    // a range count: 40 can be exported, 41 cannot.
    return (type >= 16 && type <= 40) || type == 96 || type == 105 || type == 114 || type == 117 ||
           (type >= 130 && type <= 133) || type == 153 || (type >= 161 && type <= 163);
}

// Dereferences without a test, so callers check for a null stock first.
WORD MarketOf(const CStockInfo* stock) { return stock->code.marketType; }

}  // namespace

// m_view is cast from m_page, so m_page must be declared before it in the class. Three states
// result: no page, a page without the command interface (m_page set, m_view null), and a full page
// view. The rules tell them apart, often leaving the item untouched in the second.
SystemCommandUpdater::SystemCommandUpdater(CKxChildFrame& frame)
    : m_frame(frame), m_page(frame.GetActivePageView()), m_view(dynamic_cast<PageViewCommands*>(m_page)) {}

// The no-action test comes after the rules because the last Enable call wins; placed first, a rule
// or the page view could turn such an item on again.
void SystemCommandUpdater::Run(CCmdUI* pCmdUI) {
    ApplyRules(pCmdUI);
    // What the program cannot do yet stays grey, whatever its rule says.
    if (syscmd::IsNoActionCommand(pCmdUI->m_nID)) pCmdUI->Enable(FALSE);
}

void SystemCommandUpdater::ApplyRules(CCmdUI* pCmdUI) {
    // The page view answers before any list here, so it can override even a program-wide command.
    if (m_view && m_view->UpdateSystemCommand(pCmdUI)) return;
    if (std::ranges::find(kProgramWideCommands, pCmdUI->m_nID) != kProgramWideCommands.end()) {
        pCmdUI->Enable();
        // The result does not matter, as the command is settled already. The call adds the check
        // mark for the two listed commands that are bars, the main tool bar and the status bar;
        // for the other ids it does nothing.
        UpdateBarItem(pCmdUI);
        return;
    }
    // Tests m_page, not m_view: a page that merely lacks the command interface does not count as
    // pageless. Without this step an id such as 30012 would be claimed by UpdatePageItem and left
    // as it was.
    if (!m_page && std::ranges::find(kPagelessCommands, pCmdUI->m_nID) != kPagelessCommands.end()) {
        pCmdUI->Enable();
        return;
    }
    if (UpdateListItem(pCmdUI) || UpdateBarItem(pCmdUI) || UpdateFlagItem(pCmdUI) || UpdatePageItem(pCmdUI) ||
        UpdateStockItem(pCmdUI) || UpdateReportItem(pCmdUI)) {
        return;
    }
    // Reached by ids that no rule claimed. A new command that should work away from the K-line
    // pages needs an entry in a list or a rule above, or it is grey there.
    UpdateChartItem(pCmdUI);
}

// Both ends count. Uses m_view unchecked, so callers must have ruled out a null view.
bool SystemCommandUpdater::IsPageKind(int first, int last) const {
    const int kind = m_view->GetPageKind();
    return kind >= first && kind <= last;
}

// These items stand for whole lists that are filled in while the menu is being updated. They are
// claimed here so that the later rules do not treat them as plain commands.
bool SystemCommandUpdater::UpdateListItem(CCmdUI* pCmdUI) {
    switch (pCmdUI->m_nID) {
    case syscmd::kFuturesCategories:
        ListFuturesCategories(pCmdUI);
        return true;
    case syscmd::kExchangeCategories:
        ListExchangeCategories(pCmdUI);
        return true;
    case syscmd::kHongKongCategories:
        ListHongKongCategories(pCmdUI);
        return true;
    case syscmd::kAllCategories:
        ListAllCategories(pCmdUI);
        return true;
    case syscmd::kRankingItems:
        GetFrameServices().showRankingMenu(0, 0, &m_frame, pCmdUI, 0);
        return true;
    case syscmd::kChartDefinitions:
        ListChartDefinitions(pCmdUI);
        return true;
    default:
        return false;
    }
}

void SystemCommandUpdater::ListChartDefinitions(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    // Without a menu, as for a tool bar button, there is nothing to fill; an item that is itself a
    // submenu is left alone.
    if (menu == nullptr || pCmdUI->m_pSubMenu != nullptr) return;
    // Clears what an earlier update put below the placeholder, so entries do not pile up each time
    // the menu opens. Fixed items must therefore not be placed after it in this menu.
    DeleteMenuItemsFrom(menu, static_cast<int>(pCmdUI->m_nIndex) + 1);
    if (m_view != nullptr) m_view->FillCombinationMenu(menu);
    // Moves the menu update loop past the new entries so that it does not run them through the
    // rules. With the placeholder at index 4 and three entries added, the count is 8 and the index
    // becomes 7; the loop's own increment then ends it.
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_nIndex = pCmdUI->m_nIndexMax - 1;
}

bool SystemCommandUpdater::UpdateBarItem(CCmdUI* pCmdUI) {
    // Null when the main window is missing or of another class; the cases below then leave the
    // check mark alone or clear it.
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    switch (pCmdUI->m_nID) {
    case syscmd::kPageTabs:
        pCmdUI->SetCheck(main != nullptr);
        return true;
    case syscmd::kMainToolBar:
        if (main) pCmdUI->SetCheck(main->GetMainToolBar().IsWindowVisible());
        return true;
    case syscmd::kLineToolBar:
        if (main) {
            const CControlBar* bar = main->GetFloatingToolBar();
            // The floating bar may not exist yet, which counts as hidden.
            pCmdUI->SetCheck(bar && bar->IsWindowVisible());
        }
        return true;
    case syscmd::kStatusBar:
        if (CDlgToolBarBase* bar = main ? main->GetBarTable().Find(CDlgToolBarBase::kStatusBarId) : nullptr) {
            pCmdUI->SetCheck(bar->IsBarOpen());
        }
        return true;
    case syscmd::kNavigator:
        if (const CDlgToolBarNavigator* bar = GetNavigatorBar(false)) pCmdUI->SetCheck(bar->IsWindowVisible());
        return true;
    case syscmd::kNewsTicker:
        UpdateNewsTickerItem(pCmdUI, main);
        return true;
    case syscmd::kInfoSplitBar: {
        // This bar and the right information bar are looked up in the page frame's own table,
        // while the status bar is in the main frame's.
        CDlgToolBarBase* bar = m_frame.GetBarTable().Find(CKxChildFrame::kInfoSplitBarId);
        pCmdUI->SetCheck(bar != nullptr && bar->IsBarOpen());
        return true;
    }
    case syscmd::kRightInfoBar: {
        CDlgToolBarBase* bar = m_frame.GetBarTable().Find(CDlgToolBarBase::kRightBarId);
        // The bar's real state wins; the settings flag stands in only while the frame has no such
        // bar. The text names what the command will do next, so a shown bar reads as "hide".
        const bool shown = bar ? bar->IsBarOpen() : (syscmd::ChartFlags() & chartflag::kRightInfoBar) != 0;
        pCmdUI->SetText(shown ? "隐藏右边信息栏" : "显示右边信息栏");
        return true;
    }
    case syscmd::kFullScreen:
        // Only an item in a filled menu gets the text; a tool bar button keeps its own.
        if (pCmdUI->m_pMenu && pCmdUI->m_pMenu->GetMenuItemCount() > 0) {
            const bool fullScreen = (syscmd::ChartFlags() & chartflag::kFullScreen) != 0;
            pCmdUI->SetText(fullScreen ? "关闭全屏显示\tALT+ENTER" : "全屏显示\tALT+ENTER");
        }
        return true;
    case syscmd::kDisconnect:
        pCmdUI->Enable(GetCommDataManager().CountConnected() > 0);
        return true;
    case syscmd::kAlarmSwitch:
        pCmdUI->SetCheck(CKxChildFrame::IsAlarmWatchActive());
        return true;
    default:
        return false;
    }
}

// The ticker shows only in the status bar: with the bar hidden the item
// is grey.
void SystemCommandUpdater::UpdateNewsTickerItem(CCmdUI* pCmdUI, CMainFrame* main) {
    const CWnd* ticker = ProgramNewsTicker();
    // Without a ticker or a status window the item keeps the state it came with.
    if (ticker == nullptr || ProgramStatusWindow() == nullptr) return;
    CDlgToolBarBase* bar = main ? main->GetBarTable().Find(CDlgToolBarBase::kStatusBarId) : nullptr;
    const bool barShown = bar != nullptr && bar->IsBarOpen();
    pCmdUI->SetCheck(barShown && ticker->IsWindowVisible());
    pCmdUI->Enable(barShown);
}

bool SystemCommandUpdater::UpdateFlagItem(CCmdUI* pCmdUI) {
    const std::uint32_t flags = syscmd::ChartFlags();
    switch (pCmdUI->m_nID) {
    case syscmd::kCrosshair:
        // Also protects IsPageKind below, which needs a view. With no page at all the item is
        // enabled, since the flag can be switched without one.
        if (m_page && !m_view) return true;
        if (m_page && !IsPageKind(viewkind::kStockKLine, viewkind::kIndexKLine)) {
            pCmdUI->Enable(FALSE);
            return true;
        }
        pCmdUI->Enable();
        pCmdUI->SetCheck((flags & chartflag::kCrosshair) != 0);
        return true;
    case syscmd::kExRightsBackward:
        pCmdUI->SetCheck((flags & chartflag::kExRightsBackward) != 0);
        return true;
    case syscmd::kExRightsForward:
        // Forward means the on bit set and the backward bit clear. With both bits set the masked
        // value differs from kExRightsOn, so only the backward item is checked.
        pCmdUI->SetCheck((flags & (chartflag::kExRightsOn | chartflag::kExRightsBackward)) == chartflag::kExRightsOn);
        return true;
    case syscmd::kExRightsNone:
        pCmdUI->SetCheck((flags & chartflag::kExRightsOn) == 0);
        return true;
    default:
        return false;
    }
}

bool SystemCommandUpdater::UpdateHostedGridItem(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    // Looks the id up by the command field of the table, whose mode then tells which state the
    // item stands for.
    const auto* item = std::ranges::find(syscmd::kGridPageTurns, id, &syscmd::GridPageTurn::command);
    const bool command = std::ranges::find(kHostedGridCommands, id) != kHostedGridCommands.end();
    if (item == std::end(syscmd::kGridPageTurns) && !command) return false;
    int mode = 0;
    const bool hosted = m_view != nullptr && m_view->GetHostedGridPageTurn(mode);
    // Without a grid a command goes on to the other rules.
    if (command) {
        if (hosted) pCmdUI->Enable();
        return hosted;
    }
    // A page-turn id is claimed even without a grid, so the chart rule never reaches it.
    if (!hosted) return true;
    // The off entry is a plain command, enabled only while turning is on; the others show the mode
    // by a check mark. With mode 2, 30027 is enabled, 30031 is checked and 30028 is not.
    if (item->mode < 0) {
        pCmdUI->Enable(mode != -1);
    } else {
        pCmdUI->SetCheck(mode == item->mode);
    }
    return true;
}

bool SystemCommandUpdater::UpdatePageItem(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    if (UpdateHostedGridItem(pCmdUI)) return true;
    if (id >= syscmd::kFirstPeriodCommand && id <= syscmd::kLastPeriodCommand) {
        // The period code is the distance from the base: 29844 gives 1 and 29853 gives 10.
        if (m_view) pCmdUI->SetRadio(m_view->GetCurrentPeriod() == static_cast<int>(id - syscmd::kPeriodBase));
        return true;
    }
    if (id >= syscmd::kFirstTrendDays && id <= syscmd::kLastTrendDays) {
        if (m_view) {
            // The star field's kind is tested separately from the range that runs from the trend
            // page to the stock K-line page.
            pCmdUI->Enable(IsPageKind(viewkind::kTrend, viewkind::kStockKLine) ||
                           m_view->GetPageKind() == viewkind::kStarField);
            pCmdUI->SetRadio(m_view->GetTrendDaysCommand() == id);
        }
        return true;
    }
    switch (id) {
    case syscmd::kTradeSystemRating:
    case syscmd::kExport:
        if (!m_page) {
            pCmdUI->Enable(FALSE);
        } else if (m_view) {
            // One case serves two conditions: export depends on the page's record type, the rating
            // on a current stock.
            pCmdUI->Enable(id == syscmd::kExport ? IsExportableRecord(m_view->GetPageRecordType())
                                                 : m_view->GetCurrentStockInfo() != nullptr);
        }
        return true;
    case syscmd::kAutoPageTurn:
        if (m_view) {
            pCmdUI->Enable(m_view->HasCurrentFigure());
            pCmdUI->SetText(m_view->IsAutoPageTurning() ? "停止自动换页" : "自动换页");
        }
        return true;
    case syscmd::kMultiStockPage:
    case syscmd::kMultiPeriodPage:
        // Only ever greys the item; on other pages its state is left as it came.
        if (m_view && m_view->GetPageRecordType() == pageword::kBlockReport) pCmdUI->Enable(FALSE);
        return true;
    case syscmd::kTodayTrend:
        if (m_view) pCmdUI->SetRadio(m_view->GetTrendDaysCommand() == id);
        return true;
    case syscmd::kGoBack:
    // Claimed without a change, because the chart rule would otherwise grey going back on pages
    // that are not K-line pages.
    case syscmd::kPreviousPage:
        return true;
    case syscmd::kTechnicalPage:
        if (m_view) pCmdUI->Enable(m_view->GetPageRecordType() != pageword::kBlockReport);
        return true;
    // The memo browser takes the page's stock, or none: any page may open
    // it (the information page offers it as a tab).
    case syscmd::kStockMemo:
    case syscmd::kTrendPage:
        if (m_page) pCmdUI->Enable();
        return true;
    case syscmd::kTickChart:
        if (m_view) {
            // On a trend page with a figure the item is enabled until that figure has the tick
            // style. Otherwise only the stock K-line page enables it, so a trend page without a
            // figure greys it.
            const bool trendFigure = m_view->GetPageKind() == viewkind::kTrend && m_view->HasCurrentFigure();
            pCmdUI->Enable(trendFigure ? !m_view->CurrentFigureHasStyle(kTickFigureStyle)
                                       : m_view->GetPageKind() == viewkind::kStockKLine);
        }
        return true;
    case syscmd::kReplay:
        if (m_view) pCmdUI->Enable(IsPageKind(3, 9));
        return true;
    case syscmd::kFixedTrendAxis:
        // The view sets this item itself, as the state belongs to its chart region.
        if (m_view) m_view->UpdateRegionCommand(pCmdUI);
        return true;
    case syscmd::kPredictedBars:
        if (m_view) pCmdUI->Enable(IsPageKind(viewkind::kStockKLine, viewkind::kIndexKLine));
        return true;
    default:
        return false;
    }
}

bool SystemCommandUpdater::UpdateStockItem(CCmdUI* pCmdUI) {
    switch (pCmdUI->m_nID) {
    case syscmd::kResearchReports:
        pCmdUI->Enable(m_view != nullptr && m_view->GetCurrentStockInfo() != nullptr);
        return true;
    case syscmd::kGannSquare:
    case syscmd::kGannHexagon:
    case syscmd::kGannHexagonAlt:
        if (!m_page) {
            pCmdUI->Enable(FALSE);
        } else if (m_view) {
            const CStockInfo* stock = m_view->GetPageStockInfo();
            // The low nibble is masked off before the search: 0x1402 becomes 0x1400, is found, and
            // greys the item. A page without a stock keeps it enabled.
            pCmdUI->Enable(!stock || std::ranges::find(kMarketsWithoutGann, MarketOf(stock) & 0xFFF0) ==
                                         kMarketsWithoutGann.end());
        }
        return true;
    case syscmd::kStarField:
        if (!m_page) {
            pCmdUI->Enable(FALSE);
        } else if (m_view) {
            const CStockInfo* stock = m_view->GetPageStockInfo();
            // The market word must have the top nibble 1 and must not be an index; as with the
            // Gann charts, no stock means enabled.
            pCmdUI->Enable(!stock || (!IsIndexCodeType(MarketOf(stock)) &&
                                      (MarketOf(stock) & 0xF000) == kStockClassBits));
        }
        return true;
    // The stock's own items of the page and panel menus: on K-line pages
    // and wherever else a stock is shown.
    case syscmd::kSelfSelectToggle:
    case syscmd::kFirstTradeClick:
    case syscmd::kFirstTradeClick + 1:
    case syscmd::kFirstTradeClick + 2:
    case syscmd::kLastTradeClick:
        if (m_view) {
            // The K-line kinds enable these items even when the view reports no current stock.
            pCmdUI->Enable(m_view->GetCurrentStockInfo() != nullptr ||
                           IsPageKind(viewkind::kStockKLine, viewkind::kIndexKLine));
        }
        return true;
    case syscmd::kStockFile:
        if (m_view) {
            const CStockInfo* stock = m_view->GetCurrentStockInfo();
            const WORD market = stock ? MarketOf(stock) : 0;
            // Only Shanghai and Shenzhen words are judged by their low nibble: 0 greys the item, 1
            // to 15 leave it enabled. Words of other markets pass whatever that nibble is.
            const bool exchangeStock = (market & 0xFFF0) == kMarketShanghai || (market & 0xFFF0) == kMarketShenzhen;
            pCmdUI->Enable(m_view->GetPageRecordType() != pageword::kBlockReport &&
                           (!exchangeStock || (market & 0x000F) != 0));
        }
        return true;
    default:
        return false;
    }
}

// The report page opens from every page view, not only from the chart
// pages; inside it the report view's own rule answers first.
bool SystemCommandUpdater::UpdateReportItem(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    if (!syscmd::IsAnalysisReportCommand(id) && std::ranges::find(kStageSortCommands, id) == kStageSortCommands.end()) {
        return false;
    }
    // Without a view the id is still claimed, but its state is not touched.
    if (m_view) pCmdUI->Enable();
    return true;
}

void SystemCommandUpdater::UpdateChartItem(CCmdUI* pCmdUI) {
    if (!m_view) return;
    // The pan item takes this general rule too and additionally shows whether panning is on.
    pCmdUI->Enable(IsPageKind(viewkind::kStockKLine, viewkind::kIndexKLine));
    if (pCmdUI->m_nID == syscmd::kPan) pCmdUI->SetCheck(m_view->IsPanning());
}
