#pragma once
// The tabbed table window of report pages, hosted by a page view below its
// title: one report grid at a time over a tab strip along the bottom edge,
// whose tabs are the report's pages as "ReportTab.ini" (or the user's
// "ReportTabUsr.ini") defines them per market class, with right-hand
// buttons that open menus; a horizontal bar beside the strip behind a
// sash the user drags, and a vertical bar the grid uses instead of its
// own. Its static menus list sub-markets, blocks and ranking orders.

#include <memory>
#include <string>
#include <vector>

#include "formula/ViewParamBlock.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "views/CPageTableWnd.h"
#include "views/CoolTabParent.h"
#include "widgets/CScrollBarEx.h"

class CArchive;
class CCmdUI;
class CDC;
class CKxChildFrame;
class CPrintInfo;
class CKxGridTable;
class CStockInfo;
class CMenu;
class CViewCutPage;
class CoolTabItem;
class CZelCoolTab;
struct GridSetup;
class ReportTabItem;
struct CoolTabNotify;

class CTableBaseWnd : public CPageTableWnd, public CoolTabParent {
    DECLARE_DYNCREATE(CTableBaseWnd)
public:
    static constexpr UINT kHorzBarId = 257;
    static constexpr UINT kVertBarId = 258;
    // The tab of a page that has no tab of its own.
    static constexpr int kSpareTabId = 49;

    // What a page keeps of its tabs: the definition lines ("name=value")
    // and the tab it showed.
    struct SavedTabs {
        std::vector<CString> definitions;
        WORD selectedTab = 0;
    };

    CTableBaseWnd();
    ~CTableBaseWnd() override;

    // The window, a child of the page view with the id, its strip and its
    // tabs for the page; no grid yet.
    BOOL Create(const ViewParamBlock* params, const RECT& rect, CWnd* pageView, UINT id);
    using CWnd::Create;

    // What the page view asks of its table window.
    BOOL CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id) override;
    int OpenTablePage(const PageInfo& page, int pageId, BOOL refresh) override;
    void AttachToView(CWnd* view) override { SetParentView(view); }
    void RecalcLayout(const RECT& rect) override;
    CString GetTableTitle() override { return GetTitleText(); }
    CWnd* GetActiveGrid() override;
    BOOL ActiveGridTakesEscape() override;
    void RefreshReportInfoMarks() override;
    // The strip gets no room while hidden.
    void ShowTabs(BOOL show) override;
    // To the active grid.
    void SetLinkedWindow(CWnd* window) override;
    int LinkToTarget(BOOL check) override;
    // The grid's page on the stock of its current row; none without one.
    PageInfo* GetActiveGridStock() override;
    // The grid asks for the rows from first to last (-1, -1: its page).
    void RefreshTable(int first, int last, BOOL request, int flags) override;
    LRESULT RelayReport(WPARAM wParam, const CommEvent* report) override;
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;

    CKxGridTable* GetActiveTable() const { return m_pActiveGrid; }
    // The page the active grid shows, or none.
    const ViewParamBlock* GetActiveGridParams() const override;
    BOOL ActiveGridHasRows() override;
    // The active grid saves itself (SaveToFile).
    int ExportTable(LPCTSTR file, int kind, CWnd* owner) override;
    // The active grid prints itself.
    void BeginPrinting(CDC* dc, CPrintInfo* info) override;
    void Print(CDC* dc, CPrintInfo* info) override;
    void EndPrinting(CDC* dc, CPrintInfo* info) override;
    // The strip's font and the layout are applied again, then the grid
    // takes the options (CKxGridTable::SetOptions); nothing without a grid.
    virtual void SetGridOptions(int option, int value);
    // The hypertext quote view beside a quote report grid: used once made,
    // or when the option "报价是否使用超文本" of the options file asks for
    // it, unless the grid's page is the active one.
    BOOL UseHypertextQuote();
    // The view of the page file in the right half, made on first use;
    // none when it cannot be made.
    CWnd* EnsureHypertextView(const CString& pageFile);
    CWnd* GetHypertextView() const { return m_pHypertextView; }
    int RunGridCommand(UINT id) override;
    bool GetGridPageTurn(int& mode) override;
    // The quote report lets the user choose its fields.
    BOOL ActiveGridChoosesFields() override;
    // With a window: whether it lives; without: whether the grid does.
    BOOL IsGridValid(const CWnd* window = nullptr) const;
    // The grid of the tab's page: the active one when it serves the tab's
    // page type, else a new quote report grid for the quote report types
    // (none for others). The item, when given, takes the page and the
    // grid's column set.
    virtual CKxGridTable* CreateGrid(const CString& text, const ViewParamBlock& params, ReportTabItem* item, UINT id,
                                     const CString& columnText);
    // The set-up of a grid for a page: its columns, one row, one fixed row;
    // the pages of types 97 to 104 keep one fixed column, others three.
    static GridSetup GridSetupFor(const ViewParamBlock& params, const CString& scheme);
    // A command of the page for the active grid (a ranking order's label,
    // a day of the order-book history).
    void OnRankingCommand(int command);
    void OnTableCommand(UINT command) override { OnRankingCommand(static_cast<int>(command)); }
    void ToggleActiveGridBigFont() override;
    BOOL ActiveGridInBigFont() override;
    bool ActiveGridPicksDay(bool* pastDay) override;

    // Lays the window out again over its client area.
    void RecalcLayout();
    // 0 the horizontal bar, 1 the vertical one, else none; the bar tells
    // the grid of its scrolling.
    CScrollBarEx* GetViewScrollBar(int which, CWnd* grid);
    CViewCutPage* GetParentPageView() const;
    CZelCoolTab* GetTabStrip() const { return m_pTabStrip.get(); }
    const std::vector<std::unique_ptr<ReportTabItem>>& TabItems() const { return m_tabItems; }
    const std::vector<CString>& SavedDefinitions() const { return m_savedDefinitions; }

    // Tabs. Only pages of the quote report types (none: any) have tabs
    // from the definition files: 1 when loaded, 0 otherwise. Mode 2 opens
    // the selected tab; an empty section is the page's own.
    // A tab other than the page's market class may become the page.
    virtual int LoadTabs(ViewParamBlock* params, int mode, const CString& section, const SavedTabs* saved);
    // Deletes the items and the strip's tabs and buttons, and empties the
    // saved definitions. An analysis grid whose calculation runs goes only
    // once its job has stopped.
    void ClearTabs(bool deleteGrid);
    // A tab (not a button) has the name, blanks around and case aside.
    bool IsDuplicateTabName(const CString& name) const;
    // The tab of the page, selected and given the page; else the first
    // item for the second quote table, else a new item (no tab) for it.
    virtual ReportTabItem* FindOrAddTab(const ViewParamBlock* params, int* index, const CString& name);
    // The tab of the name, selected and given the page; else the spare
    // item with one tab of its own.
    virtual ReportTabItem* FindOrAddTabByName(const CString& name, const ViewParamBlock& params, int* index);
    // The tab name of the page by its kind, and its market's name.
    virtual void GetTabDisplayName(CString& name, const ViewParamBlock& params, CString& marketName, int flag);
    // Shows the page's tab; another market class reloads the tabs first
    // when reloading is allowed. False without a page.
    BOOL SwitchToTab(const ViewParamBlock* params, int arg, BOOL reloadAllowed) override;
    // The text of a tab (-1: the selected one) becomes the page's name.
    virtual void UpdateTabText(const ViewParamBlock* params, int index);
    virtual void OnTabActivated(const ViewParamBlock& params, int flag) { (void)params, (void)flag; }
    // Makes the page view this window's parent; the previous parent, or
    // none when nothing changed.
    virtual CWnd* SetParentView(CWnd* pageView);
    virtual BOOL TestPageStyle();
    virtual CString GetTitleText();
    // The strip's record of a tab (-1: the selected one).
    BOOL GetTabInfo(CoolTabItem* record, int index) const;
    // The owner page view becomes the active view of its frame.
    void ActivatePageInFrame(CViewCutPage* pageView, int flag);
    void ActivateOwnerView() override { ActivatePageInFrame(nullptr, 0); }

    // What the strip's settings ask of a report container. Its page allows
    // tab settings with page flag 0x1000000.
    bool IsReportContainer() const override { return true; }
    bool AllowsTabSettings() override;
    std::vector<CString> TabDefinitionLines() override { return m_savedDefinitions; }
    CString CurrentTabCaptionKey() override;
    // Nothing without a page view. The page shown stays unless the tabs
    // are of another market class; mode 2 writes the lines into the user
    // file's section of the page.
    void ReloadTabs(int mode, const CString& key, const std::vector<CString>* lines, int selectedTab) override;
    // The caption of an entry of a menu button, and the entry's page
    // shown as a tab's would be (1).
    static void GetMenuEntryCaption(const ReportTabItem& entry, CString& text);
    int ShowMenuEntry(const ReportTabItem& entry);

    // The tab texts and their pages, with the page layout.
    void Serialize(CArchive& ar) override;
    // From page format 4: a byte 1 and the active grid's scheme state, or
    // a byte 0 without a grid. A state read without a grid is passed over.
    virtual void SerializeGridState(CArchive& ar);

    // Menus. The populated sub-markets of the market as commands, the one
    // of type marked checked; those whose type is excluded are left out.
    // The type 0x1140 lists the cross-exchange groups of the Shanghai
    // table, matched by their low bits. True when an item was appended.
    static bool AppendSubMarketMenu(CMenu* pMenu, WORD marketType, WORD marked, const std::vector<DWORD>* pExclude);
    // The populated sub-markets of every market of the class, optionally
    // starting a new column or after a separator, with separators between
    // markets. The number of items and separators appended; "无" alone
    // (counted 0) when the class has no market.
    static int AppendMarketClassMenu(CMenu* pMenu, int marketClass, bool newColumn, bool separators, bool leading);
    // The popup of a market button (the markets' sub-markets) or of a
    // block button (kind 0x200 system blocks, 0x300 the user's) for the
    // owner at the point. 1.
    static int ShowBlockMenu(int kind, int x, int y, CWnd* owner, const std::vector<WORD>* markets,
                             const std::vector<DWORD>* exclude, const CString& text);
    // The ranking orders of "排名菜单项目" as a popup, or in place of the
    // placeholder item of the update record; the current sort of the
    // owner frame's table checked. 1 when shown or expanded.
    static int ShowRankingMenu(int x, int y, CWnd* owner, CCmdUI* update, int flag);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnPaint();
    // With a grid, the sash drag; without one, the tab set-up of the
    // saved definitions, whose lines become the page's tabs.
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabRightButtonUp(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnActiveTabChanged(int index, CoolTabNotify* record);
    virtual LRESULT OnTabRButtonUp(int index, CoolTabNotify* record);

    DECLARE_MESSAGE_MAP()

    // The grid, made a child window with the id, replaces the active one
    // and serves the tab's page (keeping its field group under the key,
    // when given); none when it is none or cannot be made.
    CKxGridTable* InstallGrid(std::unique_ptr<CKxGridTable> grid, const CString& text, const ViewParamBlock& params,
                              ReportTabItem* item, UINT id, const CString& key = CString());
    void DestroyGrid();

    // Checked by the subclasses' market tabs when the window is made.
    DWORD m_dwMarketTabFlags = 0;

private:
    using ItemList = std::vector<std::unique_ptr<ReportTabItem>>;

    // A tab, button or (with a parent) menu entry from a definition;
    // none when it is ignored or went to the parent.
    ReportTabItem* AddTabDefinition(const CString& name, const CString& value, ReportTabItem* parent);
    // The definitions of a section, user file first, as name and value.
    static std::vector<std::pair<CString, CString>> ReadTabSection(const CString& section);
    CString TabSectionFor(const ViewParamBlock* params) const;
    // The page on the active grid's current stock, else the grid's page,
    // else the selected tab's, else the first tab's.
    ViewParamBlock ShownPage();
    // The first tab showing the page, -1 for none.
    int TabOfPage(const ViewParamBlock& page) const;
    static void WriteUserTabSection(const CString& section, const std::vector<CString>& lines);
    CKxChildFrame* OwnerFrame() const;
    int RestoreTabs(ViewParamBlock* params, int mode, const SavedTabs& saved);
    ReportTabItem* SelectedItem() const;
    void Layout(int horzWidth, int sashTopOffset);
    int TabRowHeight();
    void DrawSash(CDC* dc) const;
    void DrawClickPrompt(CDC* dc, const CRect& client) const;
    void EditTabDefinitions();
    // The page file the options name for the hypertext quote view.
    static CString HypertextPageFile();
    // The grid shows the page; its scroll bars follow a change.
    void LoadGridPage(const ViewParamBlock& params, int arg);
    // Selects the tab and tells this window as a click would.
    void SendTabChange(int index);
    // The tab the start page opens on, or the first tab of a 0x8100 page.
    void SelectStartTab(const ViewParamBlock& params);

    CKxGridTable* m_pActiveGrid = nullptr;
    PageInfo m_currentStockPage;
    CWnd* m_pOwnerView = nullptr;
    std::vector<CString> m_savedDefinitions;
    std::unique_ptr<CZelCoolTab> m_pTabStrip;
    BYTE m_bShowTabs = 1;
    ItemList m_tabItems;
    CScrollBarEx m_horzBar;
    CScrollBarEx m_vertBar;
    std::unique_ptr<ReportTabItem> m_pSpareItem;
    // Deletes itself when its window goes.
    CWnd* m_pHypertextView = nullptr;
    CRect m_sashRect;
    CPoint m_lastMouse;
    int m_bDragging = 0;
    int m_nHorzBarWidth = 120;
};
