#pragma once
// A page view that holds several child views as tabs: one tab window is
// shown, enabled and active at a time, chosen through the tab strip
// inside the view. The strip's tab i carries the window of list entry i
// as its data, so strip and list keep the same count and order. Tab views
// are made from run-time classes or adopted; they are child windows of
// the manager, which destroys a tab's window when it removes the tab.
// Stock changes go to every tab, and in code-linkage mode the active tab
// gets the stock's partner of "StockToStock.ini".

#include <vector>

#include "foundation/ViewFlagBits.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "views/CViewCutPage.h"
#include "views/CoolTabParent.h"

class CArchive;
class CRuntimeClass;
class CStockInfo;
class CView;
class CZelCoolTab;
class CoolTabItem;
struct CoolTabNotify;

class CKxTabManagerView : public CViewCutPage, public CoolTabParent {
    DECLARE_DYNCREATE(CKxTabManagerView)
public:
    // The strip flags of a new tab.
    static constexpr DWORD kTabInsertFlags = 11;
    // UpdateTabStrip: move the strip to the other edge; show it with two
    // tabs or more, hide it with fewer.
    static constexpr int kMoveStrip = 8;
    static constexpr int kShowStrip = 16;
    // The strip's edge flags.
    static constexpr DWORD kStripEdgeMask = 0xF0000;
    static constexpr DWORD kStripAtTop = 0x20000;
    static constexpr DWORD kStripAtBottom = 0x80000;
    // Strip items that are its list button and its close button.
    static constexpr DWORD kItemKindMask = 0x3000;
    static constexpr DWORD kListButtonItem = 0x1000;
    static constexpr DWORD kCloseButtonItem = 0x2000;
    // The view flag of code linkage: a tab manager's own reading of the
    // page views' pan-mode bit (IsPanning reads the same bit).
    static constexpr DWORD kViewFlagCodeLink = viewflag::kPanMode;
    // Sent to the manager itself when its last tab closed.
    static constexpr UINT kLastTabClosed = WM_USER + 20;
    // Posted to the manager itself: the closed tabs' windows go.
    static constexpr UINT kDestroyClosedTabs = WM_USER + 21;
    // A stock change passed on by the manager.
    static constexpr int kRelayedChange = 0x10000;
    // The strip's menu.
    static constexpr UINT kBackCommand = 30009;
    static constexpr UINT kStripTopCommand = 40520;
    static constexpr UINT kCloseTabCommand = 40508;
    static constexpr UINT kTabMenuFlags = 0xE81;
    // Where the strip's menu takes the content menu "插入内容".
    static constexpr UINT kContentMenuPosition = 2;

    CKxTabManagerView();
    ~CKxTabManagerView() override;

    // The view.
    void OnDraw(CDC* pDC) override { (void)pDC; }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The active tab view's answer when it is a base view, else 0.
    int OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The page view's content, the view flags, a byte 1 and the strip's
    // record when there is a strip, else a byte 0. The strip's record
    // carries the leaf records of the tabs other than the shown one.
    void SerializeCurrentRegion(CArchive& ar) override;

    // The page view.
    // The shown tab window fills the content rectangle first.
    void LayoutRegions(const RECT& rect, int code) override;
    // The active tab view when it is a page view.
    CViewCutPage* GetActivePageView() override;
    CView* GetActiveOtherView() override;
    // Every other page view tab gets the stock (index stocks of the
    // domestic exchanges skip them), then the active one gets its linked
    // stock; the active one's answer, else 0.
    int ChangePageStock(CStockInfo* stock, int kind, WPARAM first, LPARAM second) override;

    // Tabs.
    // A hidden, disabled view of the class (a browser pane with a sunken
    // edge), appended to the tab windows without a tab; none when the
    // class makes no window.
    virtual CView* CreateTabView(CRuntimeClass* viewClass);
    // CreateTabView and a tab for it when it is a page view; that view.
    virtual CViewCutPage* AddTab(CRuntimeClass* viewClass, LPCTSTR title, BOOL select, int tabId);
    // Appends the window's tab, numbering equal titles; with select it is
    // shown. 0.
    virtual int InsertTab(LPCTSTR title, CWnd* window, int tabId, BOOL select, DWORD stripFlags,
                          CZelCoolTab* strip = nullptr);
    // Closes the strip's current tab and shows its left neighbour; the last
    // tab's close sends kLastTabClosed. 1 when a tab was removed and
    // another is shown.
    virtual int CloseCurrentTab();
    // kMoveStrip and kShowStrip; then the view lays itself out. 0 without
    // a strip, else 1.
    virtual int UpdateTabStrip(int flags);
    // "BCGM_ONCHANGE_ACTIVE_TAB" and "BCGM_ONRBUP_ACTIVE_TAB". The pointer
    // resting on a browser tab whose title was cut shows the page's full
    // title as a tip.
    virtual LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam);
    // A tab was chosen on the strip: a double click closes the current tab
    // (not on a multi-unit page), any other code shows the tab.
    virtual int OnTabActivated(const CoolTabItem& tab, int index, int code);
    // The strip, made once; none when it could not be made (logged).
    virtual CZelCoolTab* CreateTabStrip();
    // The first tab of the window takes the text; 0 when there is none.
    virtual int RenameTabOfWindow(LPCTSTR text, CWnd* window);

    CView* GetActiveTabView() const { return m_pActiveTabView; }
    CView* GetLastCreatedView() const { return m_pLastCreatedView; }
    int GetActiveTab() const { return m_nActiveTab; }
    const std::vector<CWnd*>& GetTabWindows() const { return m_listTabWindows; }
    BOOL GetActiveNewWnd() const { return m_bActiveNewWnd; }
    void SetActiveNewWnd(BOOL activate) { m_bActiveNewWnd = activate; }
    CZelCoolTab* GetTabStripWnd();
    // Shows the tab of the index; 0 when it names none.
    int ActivateTab(int index);
    // Hides the shown tab window and shows this one as the frame's active
    // view; 0 for none.
    int ShowTabView(CWnd* window);
    // Destroys the tab's window and removes the tab; 0 out of range.
    int RemoveTab(int index);
    int ActivateTabOfWindow(CWnd* window);
    // Takes the window as the last tab and shows it; 0 for none.
    int AdoptWindow(CWnd* window, LPCTSTR title);
    // Hands every tab to the other manager, which shows the tab current
    // here; 0 without a strip.
    int MoveTabsTo(CKxTabManagerView* other);
    // The page record takes the stock's code.
    void SetPageStockCode(const CStockInfo* stock);
    // In code-linkage mode the stock's partner, none without one; else the
    // stock itself.
    CStockInfo* MapLinkedStock(CStockInfo* stock);
    // "1101.600000": the market type in hexadecimal and the code; the
    // stock named, or none.
    static CStockInfo* ParseMarketCode(LPCTSTR text);

    // A new tab of the class (AddTab).
    CViewCutPage* CreateChildView(CRuntimeClass* viewClass, LPCTSTR title, BOOL select, int tabId) override;

    // CoolTabParent.
    void LayoutWholeArea() override { ResetPage(); }
    // The strip's tabs that hold page views carry their leaf records
    // (SerializeLeafView); reading one adds its tab.
    bool StoresTabContent(void* tabData) override;
    void StoreTabContent(CArchive& ar, void* tabData) override;
    bool LoadTabContent(CArchive& ar) override;

protected:
    // What a browser pane's tab title ends with when it was cut.
    static constexpr char kCutTitleMark[] = "...";

    // The manager's title bar follows the shown page, which asks for its
    // stock's data.
    void ShowActivePage(CViewCutPage& active);
    // The full page title of the tab's browser pane as a tip under the
    // tab, with the caption; 0 when its window is no browser pane.
    int ShowBrowserTitleTip(const CoolTabItem& tab, const CString& caption);
    int OnCreateManager(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnDestroyClosedTabs(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    int FindTabWindow(const CWnd* window) const;
    CKxChildFrame* ParentFrame();
    // WM_SIZE with the content rectangle's size, so the shown tab is laid
    // out.
    void SendLayoutSize();
    // The title of a new tab after equal titles of the strip were
    // numbered.
    CString NumberEqualTitles(CZelCoolTab* strip, const CString& title);
    // The strip's menu at the cursor; the command chosen, 0 for none.
    UINT TrackTabMenu();
    // The strip selects the tab after a key and tells the manager.
    void SelectByKey(UINT nChar);

    CView* m_pLastCreatedView = nullptr;
    CView* m_pActiveTabView = nullptr;
    std::vector<CWnd*> m_listTabWindows;
    // Closed tabs' windows, hidden until the posted kDestroyClosedTabs.
    std::vector<HWND> m_closedTabs;
    int m_nActiveTab = -1;
    BOOL m_bActiveNewWnd = TRUE;
};
