// The page view's context menu of a chart page.

#include <memory>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/BlockFileReaders.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/SelfBlockCodeSet.h"
#include "foundation/BlockFolder.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "frame/WindowMenusApi.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/CWinThread.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/CMainFrame.h"
#include "shell/MarketCommandApi.h"
#include "shell/PageFrame.h"
#include "shell/CSuperTitle.h"
#include "shell/PageFrameApi.h"
#include "views/BlockMenuApi.h"
#include "views/CKxSplitViewBase.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/CViewRight.h"
#include "views/MenuTextApi.h"

namespace {

// A region's answer that it showed its menu itself.
constexpr int kRegionMenuShown = -100;

// Menu resources of the chart pages.
constexpr int kTabContainerMenu = 31911;
constexpr int kTrendMenu = 24300;
constexpr int kKLineMenu = 24400;
constexpr int kIndexPageMenu = 26036;
// The period menu a K-line page shows no page menu for.
constexpr int kPeriodMenu = 26033;
// The first index page's command less its page type.
constexpr UINT kIndexPageCommandBase = 28449;

constexpr UINT kChartBackCommand = 30009;
constexpr UINT kSelfSelectedCommand = 29997;
constexpr char kAddToSelfSelected[] = "加入到自选板块\tIns";
constexpr char kRemoveFromSelfSelected[] = "从自选板块删除\tIns";
constexpr char kAddToBlockMenu[] = "加入到板块";
constexpr int kBlockMenuListKind = 243;
constexpr char kBlockDefinitionFile[] = "block.def";

// The page-kind menus of the table pages, the trend page, the K-line pages
// and the index pages.
constexpr UINT kTablePagesMenu = 26073;
constexpr UINT kTrendPagesMenu = 26070;
constexpr UINT kKLinePagesMenu = 26071;
constexpr UINT kIndexPagesMenu = 26072;

// The order bar of the main frame.
constexpr UINT kOrderBarId = 4103;
constexpr struct {
    UINT command;
    const char* text;
} kFlashTradeItems[] = {{29821, "闪电卖出"}, {29820, "闪电买入"}}, kTradeItems[] = {{29823, "卖出"}, {29822, "买入"}};

// Menu resources of the table pages: the table menu, the short one of a
// table without rows, the finance graphics' menu.
constexpr int kTableMenu = 24600;
constexpr int kShortTableMenu = 31906;
constexpr int kFinanceGraphicsMenu = 26030;
constexpr char kFinanceGraphicsView[] = "CKxGraphicFinanceView";
constexpr char kDetailView[] = "CViewDetail";
constexpr char kReportView[] = "CViewReport";

// The items of a block page's table.
constexpr UINT kBatchAddCommand = 30039;
constexpr UINT kRemoveFromBlockCommand = 30044;
constexpr UINT kExportBlockCommand = 30064;
constexpr UINT kImportBlockCommand = 30066;
constexpr UINT kChooseFieldsCommand = 30033;
constexpr char kBatchAddText[] = "批量加入板块";
constexpr char kChooseFieldsText[] = "设置显示字段...";
constexpr char kImportText[] = "从文件导入...";
// A block page of a block in use (bits 8 to 11 of the parameter word).
constexpr DWORD kBlockInUseBits = 0x300;

// The items the analysis grids add to the table menu, in the order they
// are inserted one after the other at one position; after them the
// block report drops the quote items.
struct GridMenuItem {
    UINT command;
    const char* text;
};
struct GridMenuItems {
    ClassRole gridRole;
    std::vector<GridMenuItem> items;
    std::vector<GridMenuItem> shortItems;
    bool dropsQuoteItems;
};
const GridMenuItems kGridMenuItems[] = {
    {ClassRole::kIntensityReport, {{29921, "设定强度参数"}, {29920, "时间股票设置"}}, {{29920, "时间股票设置"}, {29921, "设定强度参数"}}, false},
    {ClassRole::kPhaseReport, {{29918, "更改参数设置"}}, {{29918, "更改参数设置"}}, false},
    {ClassRole::kBlockReport,
     {{29921, "选择股票分类"}, {29872, "重新计算"}, {29936, "打开领跌股票"}, {29935, "打开领涨股票"}},
     {{29872, "重新计算"}, {29921, "选择股票分类"}},
     true},
    {ClassRole::kTechSortResult,
     {{29919, "添加分析指标"}, {29921, "更改分析指标"}, {29920, "时间股票设置"}},
     {{29919, "添加分析指标"}, {29921, "更改分析指标"}, {29920, "时间股票设置"}},
     false},
};
// Where the grid items go in the table menu and the short menu.
constexpr UINT kGridItemsPosition = 10;
constexpr UINT kShortGridItemsPosition = 1;
constexpr UINT kPlainGridSeparator = 9;
constexpr int kQuoteItemsDropped = 7;
// The day commands of a one-day list, at this position.
constexpr UINT kDayItemsPosition = 3;
constexpr UINT kChooseDayCommand = 26217;
constexpr UINT kDayBeforeCommand = 26234;
constexpr UINT kDayAfterCommand = 26235;

// The position of the command; -1 for none.
int PositionOf(CMenu* menu, UINT command) {
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (menu->GetMenuItemID(static_cast<int>(i)) == command) return static_cast<int>(i);
    }
    return -1;
}

void InsertBefore(CMenu* menu, UINT before, UINT command, const char* text) {
    const int at = PositionOf(menu, before);
    if (at >= 0) menu->InsertMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_STRING, command, text);
}

// The order bar is a docking bar: the main frame's bar table keeps it,
// not the frame's own list of control bars.
bool OrderBarShows() {
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CControlBar* bar = main ? main->GetBarTable().FindDockingBar(kOrderBarId) : nullptr;
    return bar != nullptr && bar->IsWindowVisible();
}

// The trading items of the right-hand panel menu, then a separator, at
// the top: the flash items always, the plain ones while the order bar
// shows and the caller trades.
void InsertTradeItems(CMenu* menu, int trading) {
    if (dynamic_cast<CMainFrame*>(AfxGetMainWnd()) == nullptr) return;
    auto insert = [menu](const auto& items) {
        for (const auto& item : items) menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, item.command, item.text);
        menu->InsertMenu(2, MF_BYPOSITION | MF_SEPARATOR);
    };
    if (trading != 0 && OrderBarShows()) insert(kTradeItems);
    insert(kFlashTradeItems);
}

// The self-selected toggle reads "从自选板块删除" while the stock is in the
// user's block.
void MarkSelfSelected(CMenu* popup, CStockInfo* stock) {
    if (stock != nullptr && FindMenuItemByText(popup, kAddToSelfSelected, true, false) >= 0 &&
        ReadBlockFile(nullptr, SelfSelectBlockName(), TRUE, &stock->code, nullptr) != 0) {
        popup->ModifyMenu(kSelfSelectedCommand, MF_BYCOMMAND | MF_STRING, kSelfSelectedCommand,
                          kRemoveFromSelfSelected);
    }
}

// The user's blocks in the "加入到板块" submenu, which the created popups
// are kept for.
void FillAddToBlockMenu(CMenu* popup, std::vector<std::unique_ptr<CMenu>>* subMenus) {
    if (CMenu* blocks = FindSubMenuByText(popup, kAddToBlockMenu)) {
        BuildBlockMenu(nullptr, blocks, kAddToBlockCommand, subMenus, kBlockMenuListKind, FALSE, nullptr, nullptr,
                       kBlockDefinitionFile);
    }
}

// The analysis grid's items; a plain grid's menu loses the separator that
// would stand before them.
void AddGridItems(CMenu* popup, CWnd* grid, bool shortMenu) {
    const GridMenuItems* found = nullptr;
    for (const GridMenuItems& entry : kGridMenuItems) {
        if (IsOfRole(grid, entry.gridRole)) found = &entry;
    }
    if (found == nullptr) {
        if (!shortMenu) popup->DeleteMenu(kPlainGridSeparator, MF_BYPOSITION);
        return;
    }
    const UINT at = shortMenu ? kShortGridItemsPosition : kGridItemsPosition;
    for (const GridMenuItem& item : shortMenu ? found->shortItems : found->items) {
        popup->InsertMenu(at, MF_BYPOSITION | MF_STRING, item.command, item.text);
    }
    if (shortMenu) popup->InsertMenu(at, MF_BYPOSITION | MF_SEPARATOR);
    if (!found->dropsQuoteItems) return;
    for (int i = 0; i < kQuoteItemsDropped; ++i) popup->DeleteMenu(1, MF_BYPOSITION);
    popup->DeleteMenu(popup->GetMenuItemCount() - 2, MF_BYPOSITION);
    if (!shortMenu) popup->DeleteMenu(kBatchAddCommand, MF_BYCOMMAND);
}

// The day commands of a one-day list above a separator: "后一日" only for
// a day before the market's trading day.
void AddDayItems(CMenu* popup, bool pastDay) {
    popup->InsertMenu(kDayItemsPosition, MF_BYPOSITION | MF_SEPARATOR);
    popup->InsertMenu(kDayItemsPosition, MF_BYPOSITION | MF_STRING, kChooseDayCommand, "选择日期");
    if (pastDay) popup->InsertMenu(kDayItemsPosition, MF_BYPOSITION | MF_STRING, kDayAfterCommand, "后一日");
    popup->InsertMenu(kDayItemsPosition, MF_BYPOSITION | MF_STRING, kDayBeforeCommand, "前一日");
}

// The page-kind menu of the page kind; 0 for none.
UINT PageKindMenuOf(int kind) {
    switch (kind) {
    case viewkind::kTablePane:
    case viewkind::kRankingTable: return kTablePagesMenu;
    case viewkind::kTrend: return kTrendPagesMenu;
    case viewkind::kStockKLine:
    case viewkind::kIndexKLine: return kKLinePagesMenu;
    case viewkind::kIndexTrend:
    case viewkind::kIndexADLBBI:
    case viewkind::kClassIndex:
    case viewkind::kMainIndexTrend: return kIndexPagesMenu;
    default: return 0;
    }
}

}  // namespace

BOOL CViewCutPage::BuildPageKindMenu(CMenu& menu, std::vector<std::unique_ptr<CMenu>>* subMenus) {
    const UINT resource = PageKindMenuOf(GetPageKind());
    CMenu* popup = resource != 0 && menu.LoadMenu(resource) ? menu.GetSubMenu(0) : nullptr;
    if (popup == nullptr) return FALSE;
    if (resource == kKLinePagesMenu || resource == kIndexPagesMenu) FillAddToBlockMenu(popup, subMenus);
    if (resource == kKLinePagesMenu) m_indicatorCommands.AddIndicatorMenus(popup);
    return TRUE;
}

const PageMenuEntry* CViewCutPage::GetPageMenuItems(CPoint point, int* count) {
    *count = 0;
    m_pageMenuItems.clear();
    CWnd* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
    if (CKxDrawObj* region = MainRegion()) {
        const CPoint logical = ToLogical(point);
        if (region->OnContextMenuOfType(0, logical.x, logical.y) != 0) return nullptr;
        const int own = region->GetContextMenuId(logical.x, logical.y);
        if (own == kRegionMenuShown) return nullptr;
        CMenu menu;
        if (own > 0 && menu.LoadMenu(static_cast<UINT>(own))) {
            CPoint screen = point;
            ClientToScreen(&screen);
            TrackContextMenu(this, screen, menu.GetSubMenu(0), frame);
            ActivateAndFocus();
            return nullptr;
        }
    }
    CMenu menu;
    std::vector<std::unique_ptr<CMenu>> subMenus;
    if (!BuildPageKindMenu(menu, &subMenus)) return nullptr;
    CMenu* popup = menu.GetSubMenu(0);
    UpdateMenuCommandUI(popup, dynamic_cast<CFrameWnd*>(frame), TRUE);
    const CStockInfo* stock = GetCurrentStockInfo();
    AppendMenuPages(popup, stock != nullptr ? &stock->code : nullptr, &m_pageMenuItems);
    *count = static_cast<int>(m_pageMenuItems.size());
    return m_pageMenuItems.empty() ? nullptr : m_pageMenuItems.data();
}

int CViewCutPage::ChoosePageMenu(CPoint point, UINT* checkedItem) {
    const bool tabContainer = GetActivePageView() != nullptr;
    if (tabContainer && TestViewFlags(viewflag::kNested)) return kTabContainerMenu;
    CKxDrawObj* region = MainRegion();
    CPoint logical = point;
    DPtoLP(&logical);
    const int own = region != nullptr ? region->GetContextMenuId(logical.x, logical.y) : -1;
    // The region showed its own menu.
    if (own == kRegionMenuShown) return -1;
    const int kind = GetPageKind();
    switch (kind) {
    case 17: return own;
    case 3:
        if (own > 0) return own;
        return tabContainer ? CViewRight::kPanelMenu : kTrendMenu;
    case 15: return tabContainer ? CViewRight::kPanelMenu : own;
    case 4:
    case 5:
        if (own == kPeriodMenu) return -1;
        if (own > 0) return own;
        return kind == 4 && tabContainer ? CViewRight::kPanelMenu : kKLineMenu;
    case 6:
    case 7:
    case 8:
    case 9:
        *checkedItem = kIndexPageCommandBase + (CKxBaseView::GetPageInfo()->pageWord & 0xFFFF);
        return kIndexPageMenu;
    default: return -1;
    }
}

UINT CViewCutPage::GetTrendDaysCommand() {
    const auto* trend = dynamic_cast<const CCutStockTrend*>(MainRegion());
    return trend != nullptr ? trend->GetDaysCommand() : 0;
}

int CViewCutPage::ShowPageContextMenu(UINT nFlags, CPoint point, int trading) {
    CKxDrawObj* region = MainRegion();
    // Report and detail views have the table menu, which a chart page
    // never shows.
    if (region == nullptr || (region->GetStyle() & CKxBase::kStyleHistory) != 0) {
        if (!IsViewOfClass(kReportView) && !IsViewOfClass(kDetailView)) return 0;
        CPoint screen = point;
        ClientToScreen(&screen);
        return ShowTableContextMenu(nFlags, screen);
    }
    if (FrameRefusesMenus()) return 0;
    const int kind = GetPageKind();
    if (kind < 3 || (kind > 9 && kind != 15 && kind != 17)) {
        CViewCutPage* active = ActivePageViewOfFrame();
        if (active != nullptr && active != this) return active->ShowPageContextMenu(nFlags, point, 0);
        return ShowUnitMenu(nFlags, point);
    }
    UINT checked = 0;
    const int chosen = ChoosePageMenu(point, &checked);
    const int menuId = chosen > 0 ? MapCommandByMarket(chosen, -1) : -1;
    CMenu menu;
    if (menuId <= 0 || !menu.LoadMenu(static_cast<UINT>(menuId))) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return 0;
    if (checked != 0) popup->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
    if (auto* trend = dynamic_cast<CCutStockTrend*>(region)) trend->UpdateMenu(popup);

    CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr || kind == 5 || IsIndexCodeType(stock->code.marketType)) {
        popup->DeleteMenu(syscmd::kStockFile, MF_BYCOMMAND);
    }
    if (kind == 4 || kind == 5) {
        m_indicatorCommands.AddIndicatorMenus(popup);
        // The back entry steps out of a zoom while the chart keeps one.
        if (const auto* chart = dynamic_cast<const CCutTechAnalysis*>(region)) {
            popup->ModifyMenu(kChartBackCommand, MF_BYCOMMAND | MF_STRING, kChartBackCommand, chart->GetZoomMenuText());
        }
    }
    AppendWindowMenus(popup, this, FALSE);
    if (chosen == CViewRight::kPanelMenu) InsertTradeItems(popup, trading);
    MarkSelfSelected(popup, stock);
    std::vector<std::unique_ptr<CMenu>> subMenus;
    FillAddToBlockMenu(popup, &subMenus);
    CPoint screen = point;
    ClientToScreen(&screen);
    return TrackContextMenu(this, screen, popup, dynamic_cast<CWnd*>(GetActiveChildFrame()));
}

int CViewCutPage::ShowUnitMenu(UINT nFlags, CPoint point) {
    // Content without a menu of its kind, such as the right-hand panel put
    // into a unit, offers its unit's menu, through which it is replaced or
    // its unit deleted.
    CKxSplitViewBase* unit = FindEnclosingSplitView();
    if (unit == nullptr || unit == this) return 0;
    MapWindowPoints(unit, &point, 1);
    return unit->ShowPageContextMenu(nFlags, point, 0);
}

int CViewCutPage::ShowTableContextMenu(UINT request, CPoint screenPoint) {
    if (FrameRefusesMenus()) return 0;
    const bool shortMenu = request == kShortTableMenu;
    int resource = kTableMenu;
    if (shortMenu) {
        resource = IsSplitPane() ? kTableMenu : kShortTableMenu;
    } else if (IsViewOfClass(kFinanceGraphicsView)) {
        resource = kFinanceGraphicsMenu;
    }
    const int menuId = MapCommandByMarket(resource, -1);
    CMenu menu;
    if (menuId <= 0 || !menu.LoadMenu(static_cast<UINT>(menuId))) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return 0;
    std::vector<std::unique_ptr<CMenu>> subMenus;
    FillAddToBlockMenu(popup, &subMenus);
    CPageTableWnd* table = HasOwnTableWindow() ? GetTableWindow() : nullptr;
    if (table != nullptr) AddBlockTableItems(popup, table);
    if (IsViewOfClass(kDetailView)) {
        if (const int at = FindMenuItemByText(popup, kBatchAddText, true, false); at >= 0) popup->DeleteMenu(at, MF_BYPOSITION);
    }
    if (!shortMenu) {
        if (table == nullptr || !table->ActiveGridChoosesFields()) {
            if (const int at = FindMenuItemByText(popup, kChooseFieldsText, true, false); at > 0) {
                popup->DeleteMenu(static_cast<UINT>(at - 1), MF_BYPOSITION);
            }
            popup->DeleteMenu(kChooseFieldsCommand, MF_BYCOMMAND);
        }
    }
    AddGridItems(popup, table != nullptr ? table->GetActiveGrid() : nullptr, shortMenu);
    if (bool pastDay = false; table != nullptr && table->ActiveGridPicksDay(&pastDay)) AddDayItems(popup, pastDay);
    MarkSelfSelected(popup, GetCurrentStockInfo());
    AppendWindowMenus(popup, this, FALSE);
    return TrackContextMenu(this, screenPoint, popup, dynamic_cast<CWnd*>(GetActiveChildFrame()));
}

bool CViewCutPage::FrameRefusesMenus() {
    const CKxChildFrame* frame = GetParentChildFrame();
    return frame != nullptr && frame->RefusesMenus();
}

void CViewCutPage::AddBlockTableItems(CMenu* popup, CPageTableWnd* table) {
    if (!table->ActiveGridHasRows()) {
        InsertBefore(popup, kBatchAddCommand, kImportBlockCommand, kImportText);
        popup->DeleteMenu(kBatchAddCommand, MF_BYCOMMAND);
        return;
    }
    const PageInfo* shown = table->GetActiveGridParams();
    if (shown == nullptr || (shown->secondWord & 0xF00) != kBlockInUseBits) return;
    CViewCutPage* active = ActivePageViewOfFrame();
    const CString block = active != nullptr ? active->CKxBaseView::GetPageInfo()->GetText() : CString(kSelfBlockName);
    InsertBefore(popup, kBatchAddCommand, kRemoveFromBlockCommand, "从板块中删除");
    InsertBefore(popup, kBatchAddCommand, kExportBlockCommand, CString("导出") + block);
    InsertBefore(popup, kBatchAddCommand, kImportBlockCommand, kImportText);
    popup->DeleteMenu(kSelfSelectedCommand, MF_BYCOMMAND);
}
