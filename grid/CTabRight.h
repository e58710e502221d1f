#pragma once
// The tab strip under the right-hand pane of chart pages: one small tab
// per right-panel kind (the kind is the tab's data), chosen by the page's
// kind and the stock's market class. Modes of the pane's bottom region
// are switched by the pane when a tab is chosen; kinds 40030 to 40034
// have panel windows of their own, made by class name on first choice.

#include <vector>

#include "views/CZelCoolTab.h"
#include "views/RightPanelStrip.h"

class CTabRight : public CZelCoolTab, public RightPanelStrip {
    DECLARE_DYNCREATE(CTabRight)
public:
    static constexpr DWORD kStripStyle = kDefaultStyle | kDark;
    static constexpr DWORD kTabFlags = 9;

    CTabRight();

    // The tabs of the kinds, or without any the default set (whose panel
    // windows are made at once).
    void InitTabs(CViewCutPage* view, const std::vector<int>* kinds);
    // The tabs of a page kind and market; nothing when neither the page
    // kind nor the market class changed. 1 when the first tab is selected
    // for a foreign-exchange code, else 0.
    int ResetTabs(BOOL isIndex, int pageKind, WORD marketType) override;
    // The tab of the kind, or -1.
    int FindTabByKind(int kind) const;
    // The strip's rectangle; the panel's bottom moves up above it.
    void GetStripRect(CRect* rect, CRect* panelRect);
    CWnd* CreatePanel(CViewCutPage* owner, int panelId, int index) override;
    CString GetPanelTitle(int panelId, BOOL shortForm) override;
    // A tab of the kind at the index (-1: at the end), unless the kind has
    // one.
    void AddTab(const CString& text, int kind, int index);
    // Hides every tab's panel window and deletes every tab.
    void HidePanelsAndClear();

    int GetPageKind() const { return m_nPageKind; }

private:
    void AddKind(int kind, int index) { AddTab(GetPanelTitle(kind, TRUE), kind, index); }
    // The window of a panel kind, registered with the view.
    CWnd* MakePanelWindow(int kind);
    // The tail of a market's tabs from the index.
    void AddMarketTabs(WORD marketClass, WORD marketType, int index);

    CViewCutPage* m_pOwner = nullptr;
    int m_nPageKind = -1;
    WORD m_nMarketType = 0;
};
