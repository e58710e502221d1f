#pragma once
// The content of the information split bar: a split view whose tabs are
// information pages of the current stock. The bar makes it by class name
// and has it fill its tabs once; tabs whose page class is not linked in
// are left out. Its strip carries the bar-menu and tab-list items, and a
// tab chosen on it loads the tab's stock with the owner page's value.

#include <cstdint>

#include "chart/core/PageInfo.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "shell/CDialogBarBaseEx.h"
#include "views/CKxSplitViewBase.h"

class CRuntimeClass;
class CView;
class CViewCutPage;
class CZelCoolTab;
class CoolTabItem;

class CZelSplitViewInfo : public CKxSplitViewBase, public CDialogBarBaseEx::Content {
    DECLARE_DYNCREATE(CZelSplitViewInfo)
public:
    static constexpr int kMinesTabId = 29875;
    // The strip's market items: the bar menu and the list of all tabs.
    static constexpr int kBarMenuItem = 0x4000;
    static constexpr int kTabListItem = 0x1000;
    // How a chosen tab loads its stock.
    static constexpr int kTabStockChange = 0x10001;

    // One tab to add.
    struct TabDefinition {
        CString title;
        // Handed to the information page.
        CString text;
        PageInfo page;
        int tabId = -1;
        CRuntimeClass* viewClass = nullptr;
    };

    CZelSplitViewInfo();
    ~CZelSplitViewInfo() override;

    // The fixed tabs, then those of "InfoTabPage", for the stock of the
    // active page's view, which becomes the owner page view.
    void FillTabs() override;
    // Adds the tab, opens its page and shows the strip; the new view, or
    // none when the definition names no class or the tab cannot be added.
    CView* AddInfoTab(const TabDefinition& tab, BOOL activate);
    // The parent when it is the information split bar.
    CDialogBarBaseEx* GetParentInfoBar();
    // The page view active when the tabs were filled, while it lives.
    CViewCutPage* GetOwnerPageView();

    // The existing strip, else a new one with the two market items.
    CZelCoolTab* CreateTabStrip() override;
    // Tool tips of browser tabs, the market items and tab selections.
    LRESULT OnTabChange(WPARAM wParam, LPARAM lParam) override;
    // A right press is handled as a notification when its code is not the
    // tab's; 0.
    LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) override;

private:
    // The "InfoTabPage" entries of the application's INI file.
    void AddConfiguredTabs(TabDefinition tab);
    // A browser tab whose text is shortened shows its page title.
    int ShowTabTip(const CoolTabItem* item);
    int OnMarketItem(const CoolTabItem& item, CZelCoolTab* strip);
    int SelectInfoTab(const CoolTabItem& tab, int index, int code);

    // Kept as a handle so a destroyed owner reads as none.
    HWND m_hOwnerView{};
};
