// The page view's context menu of a chart page.

#include <memory>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "comm/BlockFileReaders.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "foundation/BlockFolder.h"
#include "frame/CKxChildFrame.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/CWinThread.h"
#include "platform/win/WindowApi.h"
#include "shell/CMainFrame.h"
#include "shell/MarketCommandApi.h"
#include "shell/PageFrameApi.h"
#include "views/BlockMenuApi.h"
#include "views/CViewCutPage.h"

namespace {

// A chart object that takes no page menu.
constexpr DWORD kNoPageMenuStyle = 0x800000;
// Menu resources of the chart pages.
constexpr int kTabContainerMenu = 31911;
constexpr int kPanelMenu = 26007;
constexpr int kTrendMenu = 24300;
constexpr int kKLineMenu = 24400;
constexpr int kIndexPageMenu = 26036;
// The period menu a K-line page shows no page menu for.
constexpr int kPeriodMenu = 26033;
// The first index page's command less its page type.
constexpr UINT kIndexPageCommandBase = 28449;

constexpr UINT kStockDataCommand = 30014;
constexpr UINT kSelfSelectedCommand = 29997;
constexpr char kAddToSelfSelected[] = "加入到自选板块\tIns";
constexpr char kRemoveFromSelfSelected[] = "从自选板块删除\tIns";
constexpr char kAddToBlockMenu[] = "加入到板块";
constexpr int kBlockMenuBase = 26258;
constexpr int kBlockMenuListKind = 243;
constexpr char kBlockDefinitionFile[] = "block.def";

// The order bar of the main frame.
constexpr UINT kOrderBarId = 4103;
constexpr struct {
    UINT command;
    const char* text;
} kFlashTradeItems[] = {{29821, "闪电卖出"}, {29820, "闪电买入"}}, kTradeItems[] = {{29823, "卖出"}, {29822, "买入"}};

// The position of the item that reads the text; -1 for none.
int FindItemByText(CMenu* menu, const char* text) {
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString item;
        menu->GetMenuString(i, item, MF_BYPOSITION);
        if (item == text) return static_cast<int>(i);
    }
    return -1;
}

CMenu* FindSubMenu(CMenu* menu, const char* text) {
    const int position = FindItemByText(menu, text);
    return position < 0 ? nullptr : menu->GetSubMenu(position);
}

bool OrderBarShows() {
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CControlBar* bar = main ? main->GetControlBar(kOrderBarId) : nullptr;
    return bar != nullptr && ::IsWindow(bar->m_hWnd) && bar->IsWindowVisible();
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

}  // namespace

int CViewCutPage::ChoosePageMenu(CPoint point, UINT* checkedItem) {
    const bool tabContainer = GetActivePageView() != nullptr;
    if (tabContainer && TestViewFlags(kViewFlagMode)) return kTabContainerMenu;
    CKxDrawObj* region = MainRegion();
    CPoint logical = point;
    DPtoLP(&logical);
    const int own = region != nullptr ? region->GetContextMenuId(logical.x, logical.y) : -1;
    const int kind = GetPageKind();
    switch (kind) {
    case 17: return own;
    case 3:
        if (own > 0) return own;
        return tabContainer ? kPanelMenu : kTrendMenu;
    case 15: return tabContainer ? kPanelMenu : own;
    case 4:
    case 5:
        if (own == kPeriodMenu) return -1;
        if (own > 0) return own;
        return kind == 4 && tabContainer ? kPanelMenu : kKLineMenu;
    case 6:
    case 7:
    case 8:
    case 9:
        *checkedItem = kIndexPageCommandBase + (CKxBaseView::GetPageInfo()->pageWord & 0xFFFF);
        return kIndexPageMenu;
    default: return -1;
    }
}

int CViewCutPage::ShowPageContextMenu(UINT nFlags, CPoint point, int trading) {
    CKxDrawObj* region = MainRegion();
    // Report and detail views have the table menu, which a chart page
    // never shows.
    if (region == nullptr || (region->GetStyle() & kNoPageMenuStyle) != 0) return 0;
    const int kind = GetPageKind();
    if (kind < 3 || (kind > 9 && kind != 15 && kind != 17)) {
        CViewCutPage* active = ActivePageViewOfFrame();
        return active != nullptr && active != this ? active->ShowPageContextMenu(nFlags, point, 0) : 0;
    }
    UINT checked = 0;
    const int chosen = ChoosePageMenu(point, &checked);
    const int menuId = chosen > 0 ? MapCommandByMarket(chosen, -1) : -1;
    CMenu menu;
    if (menuId <= 0 || !menu.LoadMenu(static_cast<UINT>(menuId))) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return 0;
    if (checked != 0) popup->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);

    CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr || kind == 5 || IsIndexCodeType(stock->code.marketType)) {
        popup->DeleteMenu(kStockDataCommand, MF_BYCOMMAND);
    }
    if (chosen == kPanelMenu) InsertTradeItems(popup, trading);
    if (stock != nullptr && FindItemByText(popup, kAddToSelfSelected) >= 0 &&
        ReadBlockFile(nullptr, kSelfBlockName, TRUE, &stock->code, nullptr) != 0) {
        popup->ModifyMenu(kSelfSelectedCommand, MF_BYCOMMAND | MF_STRING, kSelfSelectedCommand,
                          kRemoveFromSelfSelected);
    }
    std::vector<std::unique_ptr<CMenu>> subMenus;
    if (CMenu* blocks = FindSubMenu(popup, kAddToBlockMenu)) {
        BuildBlockMenu(nullptr, blocks, kBlockMenuBase, &subMenus, kBlockMenuListKind, FALSE, nullptr, nullptr,
                       kBlockDefinitionFile);
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    return TrackContextMenu(this, screen, popup, dynamic_cast<CWnd*>(GetActiveChildFrame()));
}
