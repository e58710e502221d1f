/*
 * Keeps a strip of tabs in step with the page and market on show, each tab carrying an integer
 * kind as its item data. ResetTabs clears the strip, adds the leading tabs for the page and lets
 * AddMarketTabs continue from the next free index. InitTabs and CreatePanel set the owner view
 * first, because MakePanelWindow needs it as parent for the window it creates by class name and
 * hands to the pane. Adding goes through AddTab, which refuses a kind that is already there, so a
 * new order needs an emptied strip.
 */
#include "grid/CTabRight.h"

#include <cstdint>

#include "comm/MarketType.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WindowApi.h"
#include "views/CViewRight.h"
#include "views/PageParts.h"
#include "views/PanelTitleApi.h"

IMPLEMENT_DYNCREATE(CTabRight, CZelCoolTab)
REGISTER_CLASS_ROLE(CTabRight, ClassRole::kRightTabStrip);

namespace {

constexpr int kFinancePanel = 40030;
constexpr int kPlacingPanel = 40032;
constexpr int kValuePanel = 40034;
// The large orders of the market: on the strip of the markets that trade in lots.
constexpr int kMassPanel = 40033;
constexpr int kCostPanel = 40008;
constexpr int kWebPanel = 40007;
// While this display flag is set, neither InitTabs nor ResetTabs adds the cost tab.
constexpr DWORD kNoCostTab = 0x200000;
constexpr char kOptionSection[] = "选项";
constexpr char kWebPageOnlyOption[] = "右边小图只显示ie页面";

// The panel windows' classes of kinds 40030 to 40034.
const char* PanelClassOf(int kind) {
    // The names must match runtime classes that can be looked up by name. Any other kind gives
    // null, so it can have a tab but no window made here.
    switch (kind) {
        case 40030: return "CDefFinance";
        case 40031: return "CDefBuySellOrder";
        case 40032: return "CDefRightPlacing";
        case 40033: return "CDefMassData";
        case 40034: return "CDefRightChartValue";
        default: return nullptr;
    }
}

// These page kinds get the shorter list in ResetTabs, without 40003 and without the cost tab.
bool IsTrendPage(int pageKind) { return pageKind == 3 || pageKind == 6 || pageKind == 7 || pageKind == 15; }

bool IsFutures(WORD marketClass) { return marketClass == kMarketClassFutures || marketClass == kMarketClassForeign; }

// The same conversion serves for storing and for searching, so FindTabByKind can compare the item
// data directly. HidePanelsAndClear turns it back into an int.
void* KindData(int kind) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)); }

}  // namespace

CTabRight::CTabRight() { SetTabStyle(kStripStyle); }

// The leading :: is needed: without it the name would find this method again and call itself
// without end.
CString CTabRight::GetPanelTitle(int panelId, BOOL shortForm) { return ::GetPanelTitle(panelId, shortForm != FALSE); }

int CTabRight::FindTabByKind(int kind) const { return FindItemByData(KindData(kind)); }

void CTabRight::AddTab(const CString& text, int kind, int index) {
    // A kind already on the strip keeps its text and place, and the requested index is ignored.
    if (FindTabByKind(kind) >= 0) return;
    InsertItem(kTabFlags, index < 0 ? GetItemCount() : index, text, 0, KindData(kind));
}

CWnd* CTabRight::MakePanelWindow(int kind) {
    const char* className = PanelClassOf(kind);
    CRuntimeClass* type = className != nullptr ? CRuntimeClass::FromName(className) : nullptr;
    auto* panel = type != nullptr ? dynamic_cast<CWnd*>(type->CreateObject()) : nullptr;
    // Covers an unknown kind, a class that cannot be created and a missing owner alike; deleting a
    // null panel does nothing.
    if (panel == nullptr || m_pOwner == nullptr) {
        delete panel;
        return nullptr;
    }
    // The kind doubles as the child window's id. On failure the panel is deleted here, since the
    // pane has not been given it yet.
    if (!panel->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), m_pOwner, static_cast<UINT>(kind))) {
        delete panel;
        return nullptr;
    }
    auto* pane = dynamic_cast<CViewRight*>(m_pOwner);
    // The pane destroys a second window of a kind it has.
    if (pane != nullptr && pane->AddPanel(kind, panel) == 0) return nullptr;
    return panel;
}

CWnd* CTabRight::CreatePanel(CViewCutPage* owner, int panelId, int index) {
    if (panelId == -1) panelId = 40000;
    if (owner == nullptr) return nullptr;
    m_pOwner = owner;
    // The tab is added even when no window comes back, because many kinds have only a tab. For
    // those the caller gets null.
    CWnd* panel = MakePanelWindow(panelId);
    AddKind(panelId, index);
    return panel;
}

void CTabRight::InitTabs(CViewCutPage* view, const std::vector<int>* kinds) {
    m_pOwner = view;
    if (view == nullptr) return;
    if (kinds != nullptr) {
        for (std::size_t i = 0; i < kinds->size(); ++i) AddKind((*kinds)[i], static_cast<int>(i));
        return;
    }
    AddKind(40001, 0);
    AddKind(40002, 1);
    AddKind(40004, 2);
    MakePanelWindow(kValuePanel);
    AddKind(kValuePanel, 3);
    MakePanelWindow(kPlacingPanel);
    AddKind(kPlacingPanel, 4);
    // The cost tab is optional, so the finance tab lands at 5 without it and at 6 with it.
    int next = 5;
    auto* pane = dynamic_cast<CViewRight*>(view);
    // An owner that is not a right pane gives -1, which counts as no trading page and so allows
    // the cost tab.
    const int pageKind = pane != nullptr ? pane->GetPageKind() : -1;
    const bool tradingPage = pageKind == 0 || pageKind == 3 || pageKind == 6 || pageKind == 7 || pageKind == 15;
    if (!tradingPage && GetPublicData()->TestDisplayFlags(kNoCostTab) == 0) AddKind(kCostPanel, next++);
    MakePanelWindow(kFinancePanel);
    AddKind(kFinancePanel, next);
}

void CTabRight::HidePanelsAndClear() {
    auto* pane = dynamic_cast<CViewRight*>(m_pOwner);
    // Without a right pane as owner nothing is hidden and the tabs stay too.
    if (pane == nullptr) return;
    for (int index = 0; index < GetItemCount(); ++index) {
        TCITEM item{};
        item.mask = TCIF_PARAM;
        if (!GetItem(index, &item)) continue;
        // The item data is the only list of kinds, so the panels must be hidden before the items
        // are deleted. They are hidden, not destroyed, and the pane can still find them.
        CWnd* panel = pane->FindPanel(static_cast<int>(item.lParam));
        if (panel != nullptr && ::IsWindow(panel->m_hWnd)) panel->ShowWindow(SW_HIDE);
    }
    DeleteAllItems();
}

int CTabRight::ResetTabs(BOOL isIndex, int pageKind, WORD marketType) {
    const WORD marketClass = MarketClassOf(marketType);
    // Market classes are compared, not the types themselves, so moving between two markets of one
    // class leaves the strip and its selection alone.
    if (pageKind == m_nPageKind && marketClass == MarketClassOf(m_nMarketType)) return 0;
    m_nPageKind = pageKind;
    m_nMarketType = marketType;
    // The pane that made the strip owns it.
    if (m_pOwner == nullptr) m_pOwner = ViewOfPage(PageOfWindow(GetParent()));
    HidePanelsAndClear();
    // With this option on, the web tab is the whole strip, whatever the page or market.
    if (IniReadInt(kOptionSection, kWebPageOnlyOption, 0, GetOptionsFilePath()) != 0) {
        AddKind(kWebPanel, 0);
        return 0;
    }
    if (isIndex) {
        // An index gets at most the one tab 40003. Page kind 15 does get it here, although
        // IsTrendPage counts it with 3, 6 and 7.
        if (pageKind != 3 && pageKind != 6 && pageKind != 7 && pageKind != 9) AddKind(40003, 0);
        return 0;
    }
    int next = 0;
    if (IsTrendPage(pageKind)) {
        AddKind(IsFutures(marketClass) ? 40025 : 40001, 0);
        if (marketClass == kMarketClassForex) {
            SetCurSel(0);
            return 1;
        }
        AddKind(40002, 1);
        if (marketClass == kMarketClassStock) AddKind(40004, 2);
        // The number of tabs just added: 40001, 40002 and 40004 make 3 for a stock, else 2.
        next = marketClass == kMarketClassStock ? 3 : 2;
        SetCurSel(0);
    } else {
        if (marketClass == kMarketClassForex) {
            AddKind(40001, 0);
            AddKind(40003, 1);
            SetCurSel(0);
            return 1;
        }
        if (GetPublicData()->TestDisplayFlags(kNoCostTab) == 0 && marketClass == kMarketClassStock) {
            // Added first to an empty strip, then pushed right by each later insert. For a stock
            // the next four take 0 to 3 and the market's four take 4 to 7, so this tab ends last
            // at 8. That is why next does not count it.
            AddKind(kCostPanel, -1);
        }
        AddKind(marketClass == kMarketClassFutures ? 40025 : 40001, 0);
        AddKind(40002, 1);
        AddKind(40003, 2);
        if (marketClass == kMarketClassStock) AddKind(40004, 3);
        next = marketClass == kMarketClassStock ? 4 : 3;
    }
    AddMarketTabs(marketClass, marketType, next);
    return 0;
}

void CTabRight::AddMarketTabs(WORD marketClass, WORD marketType, int index) {
    switch (marketClass) {
        case kMarketClassHongKong:
            AddKind(40014, index);
            AddKind(40015, index + 1);
            AddKind(40018, index + 2);
            // The low four bits of the market type choose between the two kinds; only the value 3
            // gives 40023.
            AddKind((marketType & 0xF) == 3 ? 40023 : 40020, index + 3);
            AddKind(kMassPanel, index + 4);
            break;
        case kMarketClassStock:
            AddKind(40032, index);
            AddKind(40030, index + 1);
            AddKind(40034, index + 2);
            AddKind(kMassPanel, index + 3);
            break;
        case kMarketClassForeign: AddKind(40024, index); break;
        default: break;
    }
}

void CTabRight::GetStripRect(CRect* rect, CRect* panelRect) {
    GetIdealRect(0, rect);
    // The extra 1 leaves a one-pixel gap: a strip 20 high moves a bottom of 500 to 479. The panel
    // rectangle may be null, the strip's may not.
    if (panelRect != nullptr) panelRect->bottom -= rect->Height() + 1;
}
