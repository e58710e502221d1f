/*
 * Builds a set of information tabs and answers the notifications of the strip above them. FillTabs
 * remembers the active page view by its window handle, then sends one reused tab definition
 * through AddInfoTab for two fixed tabs and for the entries of an INI section, so a field that is
 * not overwritten carries over to the next tab. Notifications enter at OnTabChange, where the code
 * decides whether wParam is an item pointer or a tab index. From there a tip is shown, a menu is
 * opened or a tab is activated and its stock loaded again.
 */
#include "views/CZelSplitViewInfo.h"

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "comm/CStockInfo.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "foundation/PageWord.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CPoint.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/InputApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"
#include "views/CoolTabViewStrip.h"
#include "views/InfoTabView.h"

IMPLEMENT_DYNCREATE(CZelSplitViewInfo, CKxSplitViewBase)
REGISTER_CLASS_ROLE(CZelSplitViewInfo, ClassRole::kInfoSplitView);

namespace {

constexpr char kInfoTabSection[] = "InfoTabPage";
constexpr int kConfiguredTabKind = 3;

// The fields of a ";"-separated value.
std::vector<CString> SplitInfoTabFields(const CString& value) {
    std::vector<CString> fields;
    std::string_view rest(value.GetString(), static_cast<std::size_t>(value.GetLength()));
    for (;;) {
        // Without a further separator substr takes the whole rest, so the last field is stored
        // before the return. "a;3;" gives "a", "3" and an empty field, and an empty value gives
        // one empty field.
        const std::size_t end = rest.find(';');
        fields.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) return fields;
        rest.remove_prefix(end + 1);
    }
}

// Changes only the two page words; the stock code already in the record stays for the next tab.
void SetInfoPageRecord(PageInfo& page, std::uint32_t second) {
    page.pageWord = pageword::kCompanyInfo;
    page.secondWord = second;
}

}  // namespace

CZelSplitViewInfo::CZelSplitViewInfo() = default;

CZelSplitViewInfo::~CZelSplitViewInfo() = default;

CViewCutPage* CZelSplitViewInfo::GetOwnerPageView() {
    // FromHandlePermanent finds only windows that have a lasting object and makes no temporary
    // one. The cast also turns away a window of another class that has come to use the same
    // handle.
    return m_hOwnerView ? dynamic_cast<CViewCutPage*>(CWnd::FromHandlePermanent(m_hOwnerView)) : nullptr;
}

CDialogBarBaseEx* CZelSplitViewInfo::GetParentInfoBar() { return dynamic_cast<CDialogBarBaseEx*>(GetParent()); }

void CZelSplitViewInfo::FillTabs() {
    // The bar makes the view without a frame's initial update, which lets
    // a size lay it out.
    OnInitialUpdate();
    PageFrame* frame = GetActiveChildFrame();
    CViewCutPage* owner = frame ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
    m_hOwnerView = owner ? owner->m_hWnd : HWND();
    TabDefinition tab;
    tab.viewClass = ClassOfRole(ClassRole::kInfoView);
    // Set before the first tab because the same page record serves all that follow. Without an
    // owner or a stock the code keeps its initial value.
    if (CStockInfo* stock = owner ? owner->GetCurrentStockInfo() : nullptr) tab.page.stockCode = stock->code;

    tab.title = "信息地雷";
    tab.tabId = kMinesTabId;
    SetInfoPageRecord(tab.page, pageword::kInfoList);
    auto* mines = dynamic_cast<CViewCutPage*>(AddInfoTab(tab, TRUE));

    tab.title = "分类资料";
    // Clears the id of the first tab; the configured tabs get a copy of this definition and would
    // otherwise carry that id as well.
    tab.tabId = -1;
    SetInfoPageRecord(tab.page, pageword::kInfoF10);
    AddInfoTab(tab, FALSE);

    AddConfiguredTabs(tab);
    // The refresh waits until the other tabs exist. The pointer is null when the tab was not made
    // or its view is of another class.
    if (mines) mines->Refresh();
}

// Taken by value, so the caller's definition is untouched while the stock code, the view class and
// the id of -1 come along.
void CZelSplitViewInfo::AddConfiguredTabs(TabDefinition tab) {
    const CWinApp* app = AfxGetApp();
    std::vector<CString> values;
    if (!app || !app->m_pszProfileName) return;
    IniReadSectionValues(kInfoTabSection, values, app->m_pszProfileName);
    SetInfoPageRecord(tab.page, pageword::kInfoBrowser);
    // A value without a third field keeps the text of the tab before it.
    tab.text.Empty();
    for (const CString& value : values) {
        const std::vector<CString> fields = SplitInfoTabFields(value);
        // "Name;3;text" makes a tab, while "Name;2;text" and "Name" are passed over. Text that is
        // not a number reads as 0 and is passed over too. The test comes before the assignments,
        // so a skipped entry cannot alter the text carried forward.
        if (fields.size() < 2 || std::atoi(fields[1]) != kConfiguredTabKind) continue;
        tab.title = fields[0];
        if (fields.size() > 2) tab.text = fields[2];
        // The page is already open when mode and text are set. A view of another class keeps its
        // tab but gets neither.
        if (auto* info = dynamic_cast<InfoTabView*>(AddInfoTab(tab, FALSE))) {
            info->SetInfoMode(0);
            info->SetInfoText(tab.text);
        }
    }
}

CView* CZelSplitViewInfo::AddInfoTab(const TabDefinition& tab, BOOL activate) {
    if (!tab.viewClass) return nullptr;
    CViewCutPage* view = AddTab(tab.viewClass, tab.title, activate, tab.tabId);
    if (!view) return nullptr;
    // The activate flag goes to AddTab only; a tab added in the background has its page opened
    // here as well.
    view->OpenPage(tab.page, TRUE, TRUE, 0, 0, FALSE);
    UpdateTabStrip(kShowStrip);
    return view;
}

CZelCoolTab* CZelSplitViewInfo::CreateTabStrip() {
    if (CZelCoolTab* strip = GetTabStripWnd()) return strip;
    CZelCoolTab* strip = CreateCoolTab(this, CZelCoolTab::kDefaultStyle);
    if (!strip) return nullptr;
    // These two flags return as the ids of the pressed items, which OnMarketItem compares with the
    // same constants.
    strip->LoadMarketTabs(kTabListItem | kBarMenuItem);
    SetTabStrip(std::make_unique<CoolTabViewStrip>(strip));
    return strip;
}

LRESULT CZelSplitViewInfo::OnTabChange(WPARAM wParam, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    const int code = notify ? notify->code : 0;
    // Handled before the strip is looked up, since a tip needs only the item. For hover and press
    // codes wParam is a pointer and must not be read as an index.
    if (code == CoolTabNotify::kHover) return ShowTabTip(reinterpret_cast<const CoolTabItem*>(wParam));
    CZelCoolTab* strip = GetTabStripWnd();
    if (!strip) return 0;
    if (code == CoolTabNotify::kItemPress || code == CoolTabNotify::kItemRightPress) {
        const auto* item = reinterpret_cast<const CoolTabItem*>(wParam);
        return item ? OnMarketItem(*item, strip) : 0;
    }
    const int index = static_cast<int>(wParam);
    if (index == -1) return 0;
    const CoolTabItem* tab = strip->GetItemRecord(index);
    return tab ? SelectInfoTab(*tab, index, code) : 0;
}

LRESULT CZelSplitViewInfo::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    if (notify && notify->code != static_cast<int>(wParam)) OnTabChange(wParam, lParam);
    return 0;
}

int CZelSplitViewInfo::ShowTabTip(const CoolTabItem* item) {
    // A mark at position 0 counts like a missing one: at least one character must stand before it
    // for the tip to appear.
    if (!item || item->text.Find(kCutTitleMark) <= 0) return 0;
    return ShowBrowserTitleTip(*item, CString());
}

int CZelSplitViewInfo::OnMarketItem(const CoolTabItem& item, CZelCoolTab* strip) {
    if (item.id == kBarMenuItem) {
        if (CDialogBarBaseEx* bar = GetParentInfoBar()) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            // The cursor comes in screen coordinates, while the bar is given a point relative to
            // itself.
            bar->ScreenToClient(&cursor);
            bar->ShowBarMenu(0, cursor);
        }
        return 0;
    }
    if (item.id != kTabListItem) return 0;
    // The menu counts from 1, so a choice of 3 means the tab at index 2; 0 or less ends without a
    // change.
    const int chosen = strip->TrackItemMenu(nullptr, -1, -1);
    const CoolTabItem* tab = chosen > 0 ? strip->GetItemRecord(chosen - 1) : nullptr;
    if (!tab || !dynamic_cast<CView*>(static_cast<CWnd*>(tab->data))) return 0;
    ActivateTab(chosen - 1);
    return 1;
}

int CZelSplitViewInfo::SelectInfoTab(const CoolTabItem& tab, int index, int code) {
    // Null data passes both casts as null, so a tab without a view is refused before anything is
    // activated.
    if (!dynamic_cast<CView*>(static_cast<CWnd*>(tab.data))) return 0;
    // A double click leaves the activation alone but still reloads the stock of the tab that is
    // active.
    if (code != CoolTabNotify::kDoubleClick) ActivateTab(index);
    // Read after the activation, so this is the view just brought forward.
    auto* view = dynamic_cast<CViewCutPage*>(GetActiveTabView());
    if (!view || !GetActiveChildFrame()) return 1;
    CViewCutPage* owner = GetOwnerPageView();
    // The owner's page kind tells the tab what page the stock came from.
    const int ownerValue = owner ? owner->GetPageKind() : 0;
    // The stock comes from the tab's own view; the owner adds only its page kind, or 0 once it is
    // gone.
    if (CStockInfo* stock = view->GetCurrentStockInfo()) {
        SetPageStockCode(stock);
        view->ChangePageStock(stock, kTabStockChange, static_cast<WPARAM>(ownerValue), 0);
    }
    return 1;
}
