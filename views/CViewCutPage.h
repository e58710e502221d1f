#pragma once
// The view behind nearly every page. Its view object hosts either the
// chart regions it builds for the page type (the main region) or, on
// report and detail pages, a table window; only one of the two draws,
// lays out, refreshes and prints. A page view may be split into two panes
// held by a splitter, is linked with the page's right-hand pane view, and
// answers the lookups the other views of its page make of it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseview/CKxBaseView.h"
#include "chart/core/CKxDrawObj.h"
#include "foundation/ClassRoleApi.h"
#include "frame/PageViewCommands.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "shell/PageContentView.h"
#include "views/PageBottomTabs.h"
#include "views/PageChartCommands.h"
#include "views/PageIndicatorCommands.h"
#include "views/PageMenuItemsApi.h"
#include "views/PageNavigationCommands.h"
#include "views/PageParts.h"
#include "views/PageRightPaneCommands.h"
#include "views/PageToolCommands.h"

class CArchive;
struct ChartPointInfo;
class CCmdUI;
class CDC;
class CDocument;
class CKxChildFrame;
class CKxSplitViewBase;
class CMainFrame;
class CMenu;
class PageFrame;
class CPageTableWnd;
class CPrintInfo;
struct CRuntimeClass;
class CStockInfo;
class CZelCoolTab;
class CValue;
class ST_SplitterWnd;
struct ChartMenuRequest;
struct ChartModeParams;
struct DataEditRequest;
struct CommEvent;
struct RequestList;
struct StockCode;

class CViewCutPage : public CKxBaseView, public PageViewCommands, public PageContentView, public PageParts {
    DECLARE_DYNCREATE(CViewCutPage)
public:
    // The parts other windows ask of the page.
    CStockInfo* ActiveStock() override { return GetCurrentStockInfo(); }
    PageInfo* Record() override { return GetPageInfo(); }
    CPageTableWnd* TableWindow() override { return GetHostedTable(); }
    PageParts* RightPane() override { return GetLinkedRightView(); }
    CKxDrawObj* MainChartRegion() override { return MainRegion(); }
    CString Title() override { return GetTitleText(); }
    CWnd* TitleBar() override { return GetTitleBar(); }
    CWnd* Window() override { return this; }
    CViewCutPage* View() override { return this; }

    // The automatic page turn.
    static constexpr UINT_PTR kPageTurnTimer = 29803;
    // The table windows the view owns, by the page types that make them.
    enum OwnedTable { kSecondQuoteTable, kQuoteTable, kDetailTable, kAnalysisTable, kOwnedTableCount };
    // The two windows the view owns beside its tables.
    enum OwnedWindow { kFirstOwnedWindow, kSecondOwnedWindow, kOwnedWindowCount };
    // The report view's class name, as class tests ask it.
    static constexpr char kReportViewClass[] = "CViewReport";

    CViewCutPage();
    ~CViewCutPage() override;

    // After the view's own map, the tool, chart and indicator commands go
    // to their command targets, the tools first: their 28408 lies in the
    // chart's sub-figure range. Then the document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // CView.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Scroll sizes empty in the default mapping mode, so the view never
    // scrolls; from now on a size message lays the view out.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The base view.
    // The view never scrolls: its scroll sizes stay empty.
    void ResetScrollSizes() override;
    CWnd* GetPaneTitleBar() override { return m_pTitleBar.get(); }

    // The view object.
    // Releases the view's content: the table window, the object lists, the
    // regions, the splitter, the title bar and every owned table and window.
    void DeleteContents() override;
    // Forgets the regions, then the layout state (ResetLayoutState).
    void ResetRegions() override;
    // With its own table window, the page record of the active grid's
    // current row when there is one; else the view's page record.
    PageInfo* GetPageInfo() override;
    // Without an object, the main region.
    int RepaintObject(CKxBase* object) override;
    // Quote and ranking tables append the stocks of their rows; other views
    // their current stock.
    int CollectCurrentStock(StockList* stocks) override;
    // The main region's requests, else those of the own table window's
    // active grid, else none.
    std::string BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The table window's title, else the name of the current stock.
    CString GetTitleText() override;
    // Asked of a right-hand pane for itself, the page kind of its frame's
    // active page view.
    int GetPageKind(const PageInfo* page) override;
    // While the view hosts its table window, the stocks of the table's rows.
    StockList* GetStockList() override;
    // Pages through the stock list, filled from the block "黄金（综合）"
    // (at its fourth stock) while it is empty; from no position the first
    // or last stock. Without a list, the next stock of the record's market.
    CStockInfo* NextStock(const PageInfo* record, BOOL forward) override;
    // Page views open every record.
    BOOL CanOpenPage(const PageInfo& page) override;
    // A page opened as the frame's active page (or in a frame without
    // one) follows its page kind.
    void AfterOpenPage(BOOL opened) override;
    // A chart page in page mode 1 brings the right-hand pane in step: the
    // panel of the kind, showing the page's stock; the pane's market type
    // (0 without a stock). 0 for the pane itself and other pages.
    int FollowPageKind(int kind) override;

    // What the frame's system commands ask of the page, answered from the
    // view object.
    // The unit commands are on while the view lies in a unit; the page
    // view takes no other update, views that do override it.
    BOOL UpdateSystemCommand(CCmdUI* pCmdUI) override;
    // The unit commands (SplitByCommand and the like).
    int RunUnitCommand(UINT id) override;
    // Every chart object takes the record (UpdateStockInfoAll).
    void OnStockRecordChanged(const CStockInfo* stock) override { UpdateStockInfoAll(stock); }
    int GetPageKind() override { return GetPageKind(nullptr); }
    // The page type of GetPageInfo's record.
    int GetPageRecordType() override;
    // A table page's is its active row's stock.
    CStockInfo* GetCurrentStockInfo() override;
    // The stock of GetPageInfo's record.
    CStockInfo* GetPageStockInfo() override;
    // The sub-code of the page record.
    int GetCurrentPeriod() override { return GetSubCode(); }
    // The view flag 0x8000.
    BOOL IsPanning() override;
    // The current region is the current figure.
    BOOL HasCurrentFigure() override { return GetCurrentRegion() != nullptr; }
    BOOL IsAutoPageTurning() override { return m_autoPageTurn; }
    BOOL CurrentFigureHasStyle(DWORD style) override { return RegionHasStyle(style); }
    // The page's requests for the current stock, sent without showing
    // the stock again (kRequestWithoutShowing).
    void RequestPageAgain() override;
    void CollectReportRequests(int requestIndex, std::vector<std::string>* packets, StockRecordList& stocks) override;
    // OnBlockCommand.
    void RunReportCommand(UINT id) override;
    // ShowRecord without a refresh.
    void OpenPageRecord(const ViewParamBlock& record) override;
    // The regions laid out again; the bottom strip's first tab selected
    // and its owner told.
    void RestartPageLayout() override;
    CString ResolveBlockCommand(UINT id) override;
    int AppendBlockMenu(CMenu* menu, int baseCommand, LPCTSTR fileName) override;
    int GetPageRecordFlags() override;
    // The own table window's active grid has the big-font style.
    BOOL IsTableInBigFont() override;
    // The own table window's selected tab.
    CString GetReportTabName() override;
    // The requests of this view and its linked views (kRequestLinkedAndOwn)
    // for the stock.
    void ShowPageStock(CStockInfo* stock) override;
    // The windows linked with the view take its new stock: a view linked
    // to its frame tells the frame's other linked views. Whether one
    // took it; 0 without a stock.
    int NotifyLinkedWindows(CStockInfo* stock);
    void SetPageViewFlags(DWORD bits, BOOL repaint) override { SetViewFlags(bits, repaint); }
    BOOL HasChartPageOption(DWORD options) override { return HasPageOption(options); }
    BOOL IsChartSplitPane() override { return IsSplitPane(); }
    BOOL SharesPageWithViews() override;
    DWORD GetChartViewFlags() override { return GetViewFlags(); }
    // The current region's command.
    int RunRegionCommand(UINT id) override;
    void UpdateRegionCommand(CCmdUI* pCmdUI) override;
    void AppendFavouriteIndicators(CMenu* menu) override { m_indicatorCommands.FillIndicatorMenu(menu); }
    // The view object's back (GoBack).
    int GoBackPage() override { return GoBack(); }
    ViewParamBlock* GetChartPageRecord() override { return GetPageInfo(); }
    void SetChartPageRecord(const ViewParamBlock& record) override { SetPageInfo(record); }
    void TakeSpiritStock(const StockCode& code) override;
    void RefreshReportInfoMarks() override;
    int OnSpiritStock(int kind, const CStockInfo* stock) override;
    void OpenMultiStockRecord(const ViewParamBlock& record) override { CreatePaneJ(record); }
    // The frame's commands for pages of this one's stock and the table it
    // hosts (CViewCutPageGrids.cpp).
    void OpenMultiChartPage(UINT id) override;
    int BuildMultiChartPage(UINT id, const ViewParamBlock* record, const std::vector<CStockInfo*>* stocks) override;
    int RunHostedGridCommand(UINT id) override;
    CWnd* GetTradeClickTarget() override;
    bool GetHostedGridPageTurn(int& mode) override;
    void OpenAnalysisReport(UINT id) override;
    void OpenComparePage() override;
    // What the shell asks of the page.
    // The main region repaints: the selected figure's title shows the
    // focus.
    void OnFocusViewChanged(BOOL gained) override;
    // The view object lets go of its content (DeleteContents).
    void ReleaseChartPart() override { DeleteContents(); }
    // " name-code caption " of the current stock, the caption after the
    // market and page kind; without a stock the view object's title.
    CString GetPageTitle() override;
    void RestartAutoPageTurn() override;
    // The page's title in the main window's caption; in fundamental-analysis
    // mode the name of the frame's current stock, else "基本面分析".
    void UpdateFrameTitle();
    CString FundamentalCaption();
    // The frame's page name, but a system chart page switched in place to
    // the other chart (F5) goes by the system name of the chart it shows,
    // a report opened under its page type's name by the style's report
    // name, and an index's intraday chart in the technical-analysis page
    // by its chart.
    CString GetShownPageName() override;
    // Turns the automatic page turn on or off; pages without a main region
    // never turn.
    void SetAutoPageTimer(BOOL on);

    // Showing a stock and switching to the stock's system pages.
    // The stock shown in this view as the page type allows (the keep flag
    // in the flags' high word keeps some pages from taking it); 1 when the
    // page was opened again, 0 with an own table window or no stock.
    virtual int ShowStock(CStockInfo* stock, DWORD flags);
    // The stock as a stock K-line page, day period.
    virtual void ShowStockPage(const CStockInfo* stock);
    // The stock (none: the current one) on its technical page: the system
    // page of its market when the page style names one, else a technical-
    // analysis page, else this view.
    void SwitchToTechPage(CStockInfo* stock) override;
    // The current stock on its trend page: the system page of its market
    // when the page style names one, else this view's trend page.
    void OpenStockTrendPage();
    // The stock (none: the current one) on the trend, star-field, Gann,
    // tick or several-day page of the command, in the target frame (none:
    // a technical-analysis page's) or this view; without a stock the frame
    // is asked to choose one (29878).
    virtual void SwitchToTrendPage(CStockInfo* stock, UINT command, PageFrame* target);
    // 29858 and 29937-29947: SwitchToTrendPage for the current stock.
    void OpenTrendPage(UINT id) override;
    UINT GetTrendDaysCommand() override;
    // Opens the block page, market, ranking or list of a block or report
    // command (alternate commands as their normal ones) in the quote
    // report; commands of the table's own go to the own table window. 0
    // for a command that names nothing.
    virtual int OnBlockCommand(UINT command);
    // The block chosen in the block manager run in the mode over this
    // view; empty when none was.
    CString ChooseBlockInManager(int mode);

    // The mouse. Presses go to the own table window's active grid, else
    // to the main region, after the frame made this view its focus view
    // (a right-hand pane or a view of page mode 2 only with view flag 2).
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // Whether the main region used the double click; without that, whether
    // the view is a graphic analysis view.
    virtual BOOL HandleLButtonDblClk(UINT nFlags, CPoint point);
    // An empty view shows the table menu, a region that takes the release
    // its own, any other view the page menu at the cursor.
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    // As a right release (flags 0) at the point.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // Message 0x465. With the bit 0x8000 the main region's pan mode is
    // switched (saying how to leave it when it starts); else a notice
    // {kind, view, stock}: the frame's (11 to 13) go to their view's
    // region, any other to the region of this frame's page view under the
    // cursor; a dropped or chosen
    // stock (1, 2) is shown by the page view of this frame under the
    // cursor. 0.
    LRESULT OnShiftMessage(WPARAM wParam, LPARAM lParam);
    using ViewNotice = ViewNoticeRecord;
    // Context-help mode (chart flag 0x10000000): presses do nothing, a
    // left release shows the help of the main region's caption and ends
    // the mode, a right release asks the main window for context help.
    void ShowRegionHelp();
    // Activated only by clicks within the program's frames.
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    // A wheel over another page view, or over a grid of a right-hand
    // pane's panel, is posted to that view, marked so that it goes no
    // further; chart pages page up or down a page per notch, a table moves
    // its row; the framework's answer.
    virtual BOOL HandleMouseWheel(UINT nFlags, short zDelta, CPoint point);
    // The flags bits that mark a wheel a page view posted on.
    static constexpr UINT kRepostedWheel = 0xF000;

    // Context menus. The chart page's menu by page kind (the main region's
    // own at the point first), with the block submenu, the window-operation
    // submenus and the self-selected toggle; the trading items head the
    // right-hand panel menu. Report and detail views without a chart show
    // the table menu. 1 when a menu was shown.
    virtual int ShowPageContextMenu(UINT nFlags, CPoint point, int trading);
    // The table menu (the short one for the request 31906, a table
    // without rows) at the screen point: a block page's table gets its
    // block items, an analysis grid its own, a quote report the field
    // chooser; the window-operation submenus end it. 1 when a menu was
    // shown.
    virtual int ShowTableContextMenu(UINT request, CPoint screenPoint);
    // The menu of the unit the view is a tab of, at the client point; 0
    // outside a unit.
    int ShowUnitMenu(UINT nFlags, CPoint point);
    // The parent frame's modal check: no context menu while a modal
    // window runs over it.
    bool FrameRefusesMenus();
    // The page menu's resource by page kind before the market adapts it;
    // -1 for none, and the index page's item to check.
    virtual int ChoosePageMenu(CPoint point, UINT* checkedItem);
    // The page-kind menu into menu: 26073 for the table pages, 26070 the
    // trend page, 26071 the K-line pages (with the user's blocks and the
    // indicator submenus), 26072 the index pages (with the user's blocks);
    // FALSE for the other kinds. The block popups go to subMenus.
    BOOL BuildPageKindMenu(CMenu& menu, std::vector<std::unique_ptr<CMenu>>* subMenus);
    // The pages a right click at the point offers: none when the main
    // region takes the click or shows its own menu there; else the enabled
    // page items of the page-kind menu for the current stock, kept in the
    // view until the next call, and their count.
    virtual const PageMenuEntry* GetPageMenuItems(CPoint point, int* count);
    // The page menu of a right release at the client point; an empty
    // view without one of its kind (a split unit aside) shows the table
    // menu.
    void ShowViewContextMenu(UINT nFlags, CPoint point, int trading);

    // The indicator submenus of a K-line page's menu.
    void FillMaGroupMenu(CMenu* menu) override { m_indicatorCommands.FillMaGroupMenu(menu); }
    void FillCombinationMenu(CMenu* menu) override { m_indicatorCommands.FillCombinationMenu(menu); }
    PageIndicatorCommands& GetIndicatorCommands() { return m_indicatorCommands; }
    // The combination's groups go to the main region as a formula group
    // list, as a group tab's do.
    void ShowFavouriteGroups(const std::vector<FavoriteGroup>& groups) override;
    // The indicator set saved in the profile under the name (section and
    // key), pane by pane.
    int GetIndicatorList(LPCTSTR name, std::vector<IndicatorGroupEntry>* list) override;

    // Chart commands; the rest are the command targets' (GetToolCommands).
    // The index page of the command (28465-28483) in this view; a view
    // that is no pane of a split page, a report view or one with display
    // flag 4 hands it to the page it belongs to when that is another frame.
    void OnIndexPageCommand(UINT id) override;
    // The index page of the page type opened in this view.
    virtual void ShowIndexPage(std::uint32_t pageType);
    // The requests of the chart objects: 28741 the indicator popup (32)
    // or the chart flag 0x80 toggled (128), answering 2; 26006, 26009 and
    // 26080 the figure menus at the point (the chart type checked in
    // 26009); 30010 a tip; 30018 the trading window moved to the
    // rectangle or hidden; 30019 the stock's ex-rights data through the
    // frame's command; "ZEL_OPEN_DETAIL_REPORT" whether data came.
    int OnObjectRequest(int code, void* data) override;
    void RunIndicatorRequest(std::intptr_t kind);
    // 40003: the record's day of its stock in the history window, made on
    // first use. 1 when shown.
    int ShowHistoryDay(const ChartModeParams* record);
    // The right-hand pane's small page (40007): made (kind 2, answered in
    // the record), shown (0, 3), hidden (4) or destroyed (1).
    int RunSmallChartPage(ChartModeParams* record);
    int ShowFigureMenu(int menuId, const ChartMenuRequest* at);
    PageToolCommands& GetToolCommands() { return m_toolCommands; }
    // The view's own export of kind 2 (a picture): the view's window as a
    // bitmap file; 1 when written, -1 after "保存失败".
    virtual int ExportOwnData(LPCTSTR file, int kind, CWnd* owner);
    // 28716 from an intraday region.
    int OnObjectCommand(UINT id, CKxBase* object) override;
    // The Gann tool dialogs on the tool's record: 'p' the square's
    // parameters, 'q' the hexagon's; 1 when the dialog ended with OK, 0
    // for another code.
    int OpenGannDialog(int code, void* record) override;
    // The active page's stock on the finance graphics page (that page's
    // view, or the active view when it is one).
    void OpenFinanceGraphics() override;
    void OpenFundamentalAnalysis(BOOL show) override;

    // Table windows. The table pages show the table window their row
    // names (PageLayout.h) in a page view.
    int OpenTableWindow(PageTable table) override;
    // Shows the owned table of the slot (made from the role's class when
    // it has no live window) for this view's page record in the host: this
    // view on a split page or one embedded in another, else the active
    // page view of the page of the id (found, else opened). 1 when the
    // table shows; 0 when it cannot, or the answer of that page view
    // when it lies in an inactive frame and opens the record itself.
    virtual int CreateTableWindow(OwnedTable slot, ClassRole tableRole, int pageId);

    // Pane grids: the view split into a grid of equal pane views.
    // Pane kinds of a grid, handed to each of its panes.
    static constexpr DWORD kPaneKindSelection = 256;
    static constexpr DWORD kPaneKindMultiStock = 512;
    static constexpr DWORD kPaneKindWide = 1024;
    static constexpr DWORD kPaneKindMultiPeriod = 2048;
    virtual void SetPaneKind(DWORD kind) { m_dwPaneKind = kind; }
    DWORD GetPaneKind() const { return m_dwPaneKind; }
    // Whether the view's pane kind has the kind.
    virtual BOOL HasPaneKind(DWORD kind) { return (m_dwPaneKind & kind) != 0; }
    // A view with panes drops them before a new grid; nothing here.
    virtual void ResetPanes() {}
    // The panes of a new grid are arranged for the command; 0 here.
    virtual int ArrangePanes(UINT command, LPARAM argument, UINT again, LPARAM extra) {
        (void)command, (void)argument, (void)again, (void)extra;
        return 0;
    }
    // Splits the view into the grid of the command (the stock selection
    // and the third combination 3 by 3, the multi-stock page by its
    // layout option, the multi-period page 2 by 4) of panes of the class,
    // which get the grid's pane kind and their initial update, then
    // arranges them. 0.
    virtual int BuildPaneGrid(CRuntimeClass* paneClass, UINT command, LPARAM argument, LPARAM extra);
    // The multi-stock page's grid built again, its frame brought forward
    // first; 1 when built.
    virtual int ShowMultiStock(int count);
    // Opens the multi-stock page. 0.
    virtual int OpenMultiStockPage();
    // The stock-selection grid for the record: arranged in this view when
    // its pane kind is the selection's, else built in the multi-stock page.
    virtual int ShowStockSelection(const PageInfo& record);
    int CreatePaneJ(const PageInfo& page) override;
    // The record goes to the information page's base view (found, else
    // opened), or to this view when it is an information view embedded in
    // a split page; that view object, or none.
    CKxView* OpenInfoPage(const PageInfo& page) override;
    // Whether this is the base view of an information page (28491): a
    // look-up of that page would find this one, but not while it loads nor
    // when it is a registered page such as "资料".
    bool IsInformationPageView();
    // Opens the table page of the table window's current stock with the
    // parameter word.
    virtual void ShowTableStockPage(const DWORD* word);
    CWnd* GetPaneGrid() const { return m_pSplitter.get(); }

    // Answers, requests and linked views.
    // The request parameters a caller may hand the page's requests.
    using PageRequestParams = std::array<DWORD, 13>;
    // Request kinds: the linked views' requests, with this view's too, and
    // both without the linked views showing the stock.
    static constexpr int kRequestLinked = 13;
    static constexpr int kRequestLinkedAndOwn = 34;
    static constexpr int kRequestWithoutShowing = 41;
    // What callers hand RequestPageData to have the requests sent: no
    // parameters of their own.
    static constexpr PageRequestParams kSendRequests{};
    // "ZEL Comm Data": this view, every other live view of the frame's
    // view list and the linked right-hand pane each take the answer
    // (DeliverAnswer). -2.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    // This view's share of a report, passed on unread to the receivers,
    // which take its answer: the information channel's to every object of
    // the view and the right-hand pane's region (0); else to the own table
    // window (RelayReport, its result), or to the visible objects of the
    // view while it has a main region (-2).
    virtual LRESULT DeliverAnswer(WPARAM wParam, const CommEvent* event);
    // "Compile Drag Data": nothing for the kind 0x100F; without data the
    // formulas were compiled again; else the focus view's main region
    // takes the data (a formula group as a hand-over). Its answer, or 0.
    virtual int NotifyActiveRegion(WPARAM kind, LPARAM data);
    // The requests of the page's linked views (kinds 13 and 34), and of
    // this view (34 and 41), sent together at once with the page's push
    // stocks when a stock is given, which becomes the page views' current
    // stock. The number of other views that showed the stock.
    virtual int RequestPageData(int kind, CStockInfo* stock, const PageRequestParams* params);
    // The linked views by the ids of their split units: the page's list
    // for this view's unit, else the unit of every view of the frame's
    // list that is not left out (view flag 0x800).
    std::vector<CString> ListSplitViewIds();
    // The first view of the frame's list, not left out, in the unit of
    // the id.
    CViewCutPage* FindViewByIdText(const CString& id);
    // The active tab view of every linked unit takes the command
    // (OnBrokerNameCommand). The number of linked units.
    virtual int BroadcastToSplitViews(UINT command, LPARAM argument);
    // The broker-name commands (29988 to 29990) of a right-hand pane go to
    // its region. 1.
    virtual int OnBrokerNameCommand(UINT command, LPARAM argument);
    // The stock and price under the point: the main region's, else the
    // own table window's active grid's; 0 without a record or when neither
    // tells one.
    virtual int RelayContentCall(int unused, int x, int y, ChartPointInfo* record);
    // The frame's focus moves to the view (the page views are told and
    // repaint their main regions); the right-hand pane follows the stock
    // (none: that of the main region): a pane without a region yet makes
    // its right-hand manager for it (0), else the stock's market type (0
    // without a stock).
    virtual int SyncFocusView(int panelCode, CStockInfo* stock, CWnd* previous, CWnd* focus);
    // The right-hand pane's part of SyncFocusView.
    int SyncRightPane(int panelCode, CStockInfo* stock);
    // On a chart page in page mode 1 the right-hand pane's region takes
    // the stock; the main window's caption then follows the view.
    void SyncRightPaneStock(CStockInfo* stock) override;
    // The own right-hand manager region, else on a chart page that of the
    // right-hand pane, so that the chart's regions ask for its data too.
    CKxDrawObj* GetRMainManager() override;
    // Whether the panel code is the one remembered for the market class;
    // a changed class is remembered and counts as a change.
    bool IsSamePanel(int panelCode, WORD marketType);
    // The object a command of the right-hand panel applies to, which the
    // current panel of the right-hand pane's manager region names; on the
    // pane itself the trend command (40003) names the source view's main
    // region. None.
    CKxBase* GetRightPanelObject(UINT command) override;
    // Process-wide: the stock the page views' last requests were for.
    static const StockCode& GetCurrentPageStock();
    // The stock of a chart page that names none: the one the pages showed
    // last, else the program's current stock, else the first of the default
    // codes the markets hold (a share, a Hong Kong share, the index).
    static CStockInfo* StockForPageWithoutOne();
    // The requests of the view object, then on a chart page those of its
    // right-hand pane, appended to the list.
    void AddPageRequests(RequestList* list);
    // The live page views of the frame's list, in order.
    std::vector<CViewCutPage*> LiveFrameViews();

    // Keys: the first key handler (the objects; -40003 from one switches
    // day and intraday with F5) and the key dispatch (the table's grid,
    // the hot-key map, the default keys; a changed page record is opened
    // again by the active view).
    int KeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Esc: the view's previous page, else the page's tab strip hidden;
    // else the stock's information page goes back to the report of its
    // market when no page lies behind it, any other page to the page
    // behind it. 1 when the view kept the key.
    virtual int OnEscape(UINT key);
    // Hot-key actions: 1 when the page record changed, 1024 handled.
    // F1 and F2: the detail page shows the tick details or the price
    // table of the page's stock.
    int ShowTradeDetails(CView* view, ViewParamBlock* page) override;
    int ShowPriceVolumeTable(CView* view, ViewParamBlock* page) override;
    // F3 and F4: the Shanghai or Shenzhen leading-indicator page; a view
    // of a split page hands the key to the quote page's view.
    int ShowShanghaiLead(CView* view) override;
    int ShowShenzhenLead(CView* view) override;
    // F10: the stock's link of "AdvanceFile.cfg" shown by the frame, else
    // its information system page, else the information page.
    int ShowStockInfo(CView* view) override;
    int ToggleDailyIntraday(CView* view) override;
    int ShowMyBlock(CView* view) override;
    int PreviousDailyPeriod(CView* view, UINT repeatCount, UINT flags) override;
    int NextDailyPeriod(CView* view, UINT repeatCount, UINT flags) override;
    int TableEndKey(CView* view) override;
    int TableHomeKey(CView* view) override;
    int NextIndexPage(CView* view) override;
    int PreviousIndexPage(CView* view) override;
    int NextIndicatorPage(CView* view) override;
    int PreviousIndicatorPage(CView* view) override;

    // Pages that show a record.
    // Opens the record in the report page (page id 0: 26201), a report
    // view embedded in a split page keeping it, or in the page of the id;
    // 1 when opened.
    virtual int OpenRecordInReport(const PageInfo& record, int pageId, BOOL refresh);
    // The same for the detail page (0: 26023); the page's own view opens
    // it itself when embedded.
    virtual int OpenRecordInPage(const PageInfo& record, int pageId, BOOL refresh);

    // Hosting.
    // The table window exists, its window is alive, its parent is this
    // view and the program is not closing.
    virtual BOOL HasOwnTableWindow();
    // The rectangle (logical units; empty: the content area) goes to the
    // main region, else the own table window follows it; then the tab
    // strip is placed. The code is not used here.
    virtual void LayoutRegions(const RECT& rect, int code);
    // Shows, attaches and refreshes a table window that waits for this
    // view; else refreshes the view.
    virtual void ActivateContent();
    // Refreshes the main region, else the own table window; with neither,
    // the refresh stays pending.
    virtual void Refresh();
    // Formulas were compiled again: the own table window or the main region
    // learns it, and the strips and the title bar are painted again. 1.
    virtual int OnCompileUpdate(WPARAM code, LPARAM data);
    // Forgets the table window and deletes what was kept for it.
    virtual void ClearTableWindow();
    // Opens the record, lays the whole view out and, when asked, refreshes.
    void ShowRecord(const PageInfo& record, BOOL refresh);
    // The keyboard spirit's stock (FindStockOrCurrent), else the typed text
    // as initials or a name.
    static CStockInfo* SpiritStock(const CString& typed);
    // Whether the stock's market class is that of the view's current stock.
    static bool IsViewStockMarketClass(CKxView* view, const CStockInfo* stock);
    // The keyboard spirit's kind of a stock; OnSpiritStock's answer for a
    // stock the view does not take.
    static constexpr int kSpiritStockKind = 0x1000;
    // A picked stock of the view's market class runs as the view's Enter;
    // another class answers kSpiritStockKind, a wrong kind 0.
    int EnterSpiritStock(int kind, const CStockInfo* stock);
    // Whether the view is of the class (by run-time class name).
    BOOL IsViewOfClass(LPCSTR className) const;
    // The view is its frame's focus view.
    virtual BOOL IsFocusView();
    // The active grid of the table window while the view has the focus.
    CWnd* GetActiveTableGrid() override;
    // With a table window on a quote or ranking table page, the answer of
    // the table's selected-tab action; else 0.
    virtual int OnTableTabCommand(int value);
    // The active grid's query, 0 without a table window.
    virtual int AskTableWindow();
    // The whole content area again.
    virtual void ResetPage() { LayoutRegions(CRect(), -1); }
    // Reopens the page record, lays it out and refreshes.
    virtual void ReopenPage();
    // Run after a page was opened or switched: a view with a content
    // window gives it the keyboard focus; nothing here.
    virtual void SetContentFocus() {}

    // Page kinds and pages.
    // 30863 for the K-line page types, 30864 for the trend types, 30862 for
    // the table types, else -1.
    virtual int GetPageClassId();
    // Whether the view does without the right-hand pane.
    virtual BOOL IsSelfContained();
    virtual BOOL IsEmptyView();
    // Every live page view of the frame is self-contained.
    virtual BOOL AllViewsSelfContained();
    virtual BOOL HasLiveSplitter();
    // The right-hand pane view and multi-chart views say so.
    virtual BOOL IsRightPane() { return FALSE; }
    BOOL IsMultiChartPage() override { return FALSE; }
    // The pane title bar; a view class that has one makes it here.
    virtual CWnd* GetTitleBar() { return m_pTitleBar.get(); }
    // The template of the page type's pane title bar; -1 for none.
    virtual int GetTitleBarId() { return -1; }

    // Shows the strip (none: the view's bottom strip, made on first use)
    // and its linked strip when the mode has the bit 0x10, else hides them;
    // the view keeps room for it meanwhile. Answers the strip.
    virtual CZelCoolTab* ShowBottomTabs(DWORD mode, CZelCoolTab* strip = nullptr);

    // The bottom strip's items and clicks.
    PageBottomTabs& BottomTabs() { return m_bottomTabs; }
    // "BCGM_ONCHANGE_ACTIVE_TAB" of the bottom strip or its linked strip
    // (PageBottomTabs::OnItemSelected).
    virtual LRESULT OnTabItemSelected(WPARAM wParam, LPARAM lParam) {
        return m_bottomTabs.OnItemSelected(wParam, lParam);
    }

    // Page layout: the record of the view in its page file.
    // Split kinds of the view object's layout kind.
    static constexpr int kSplitLeaf = 0;
    static constexpr int kSplitRows = 1;
    static constexpr int kSplitColumns = 2;
    // The split view id of a view outside every unit.
    static constexpr WORD kNoSplitViewId = 0xFFFF;
    // The size words of a split: A0, A1, B0, B1. A size word is a row's or
    // column's current size in its low 16 bits and its minimum in its high
    // 16 bits; the split ratio's word holds the float's bits (A0 for two
    // rows, A1 for two columns).
    using SizeWords = std::array<DWORD, 4>;
    // The view object's page kind, split kind and page record, then for a
    // leaf the class name and page record of the view it shows (its inner
    // view, else itself; a unit without a tab shows none), its content
    // (SerializeCurrentRegion) and the id of its unit; for a split the four
    // size words, the id and the records of its two panes behind the tags
    // 1 and 2 (0 for a missing pane). Reading a leaf shows the class named
    // again (only the twelve classes of ViewClassFromName); reading a split
    // builds the splitter and reads the panes into new units.
    void Serialize(CArchive& ar) override;
    // SerializeContentView: the chart object (a flag byte and its state),
    // the content id (u32) and, from format 4, the table window (a flag
    // byte and its state). A table state without a table window is read
    // into a table window made for that and dropped. A content id read
    // back gives the view's tab in its unit the content's title.
    void SerializeCurrentRegion(CArchive& ar) override;
    // The unit's tab of this view takes the title of its content item;
    // nothing for a view put in by no content item.
    void TitlePaneByContent();
    // The tab of this view in the unit around it takes the title.
    void SetPaneTitle(const CString& title);
    // One leaf carried between containers: storing writes this view's class
    // name, its page record (with its current stock's code), its content
    // and the id of its unit; loading reads such a record into a new
    // nested view of this container, which opens the record's page (the
    // record of a class not made again is read and dropped).
    void SerializeLeafView(CArchive& ar);
    // The leaf record of a base view that is no page view (the main-menu
    // page): its class name, an empty page record, no content, unit 0. It
    // reads back as a new tab of the class.
    static void StoreBaseViewLeaf(CArchive& ar, CKxBaseView& view);
    // Reads a class name: this view's own class (or one it derives from)
    // opens its page again and answers none; another of the twelve
    // classes of ViewClassFromName becomes a child view ("未知", chosen
    // unless keepPage) that opens this view's page record unless keepPage.
    // None for an empty or other name.
    virtual CViewCutPage* CreateNestedView(CArchive& ar, BOOL keepPage);
    // A nested view of the class with the title; a plain page view holds
    // none.
    virtual CViewCutPage* CreateChildView(CRuntimeClass* viewClass, LPCTSTR title, BOOL select, int tabId) {
        (void)viewClass, (void)title, (void)select, (void)tabId;
        return nullptr;
    }
    // Builds the splitter of the kind in place of any the view holds and
    // reads the two pane records into new units; 1 when built, 0 for a
    // kind other than two rows or two columns (the view becomes a leaf).
    int CreateSplitter(CArchive& ar, int splitKind);
    // The unit around the view: the view itself when it is a unit, else the
    // first unit among its parents below a splitter; none.
    CKxSplitViewBase* FindEnclosingSplitView();
    // The id of the enclosing unit (kNoSplitViewId without one), and the
    // unit taking an id.
    WORD GetSplitViewId();
    void SetSplitViewId(WORD id);
    const SizeWords& GetSizeWords() const { return m_sizeWords; }
    CViewCutPage* GetPane1() const { return m_pPane1; }
    CViewCutPage* GetPane2() const { return m_pPane2; }

    // Splitting the view into two panes.
    // Two equal rows (1) or columns (2) of new units, for an empty view
    // without a splitter; the frame's list of views is built again. 1 when
    // split.
    virtual int SplitView(int mode);
    // Two page views showing this view's page: rows of the full height, or
    // columns with a side pane of 180 pixels holding the right-hand
    // manager. 1 when split.
    virtual int CreateSideSplit(int mode);
    // The unit of the view split into columns ("左插入" 1: the content moves
    // right, "右插入" 0: it stays left), or with 29987 zoomed (or restored)
    // in every splitter it lies in. The split's answer, 0 without a unit.
    virtual int SplitByCommand(int value);
    // The same with rows ("上插入" 1, "下插入" 0).
    virtual int SplitRowsByCommand(int value);
    // "删除单元": the unit holding the view is closed and the other pane
    // takes the place of their container.
    virtual void ClosePaneByCommand();
    // Run on the container whose other pane closes: the remaining pane
    // takes the container's place in the splitter or frame around it and
    // the container goes. 1, or 0 when its parent is neither.
    virtual int CloseSplitPane(CViewCutPage* remaining);
    // The size locks of the view's own splitter are released; nothing in
    // a plain page view (the analysis units hold them).
    virtual void ClearPaneLocks() {}
    // Message 1127: the splitter goes with its panes; 0.
    LRESULT UnsplitView(WPARAM wParam, LPARAM lParam);
    // The pane pointer that held the old view holds the new one; 1 then.
    int ReplacePaneView(CViewCutPage* oldView, CViewCutPage* newView);
    // The pane takes the whole height (rows) or width (columns), or none of
    // it; 0 without a live splitter.
    int SetPaneSize(CViewCutPage* pane, BOOL expand);
    // The pane holding this view is expanded at every level above it.
    void ExpandParentPanes();
    // Whether the view's cell, or that of a page view around it, has no
    // height or no width.
    virtual BOOL IsPaneCollapsed();
    // The frame's list of views built again from the tree of panes under
    // the frame's page view, the units numbered from 2 in tree order.
    void RebuildViewArray(std::vector<HWND>* views);
    // Adds (numbering them) or removes the panes depth first; a leaf shows
    // a trend, K-line or quote report page: it becomes the frame's active
    // view. 1.
    int CollectPaneViews(std::vector<HWND>* views, BOOL add, WORD* counter);
    // RebuildViewArray with the frame's list.
    void RebuildFrameViewArray() override;

    // Tab containers.
    // The page view of the shown tab, the view whose class and page record
    // a container's layout stores; a plain page view holds none.
    virtual CViewCutPage* GetActivePageView() { return nullptr; }
    // The shown tab's view when it is no page view (the main-menu page),
    // which a container's layout names by its class alone; none here.
    virtual CView* GetActiveOtherView() { return nullptr; }
    // The stock of the page changed (the kind says how); 0 here.
    virtual int ChangePageStock(CStockInfo* stock, int kind, WPARAM first, LPARAM second) {
        (void)stock, (void)kind, (void)first, (void)second;
        return 0;
    }

    // Lookups.
    virtual CKxChildFrame* GetParentChildFrame();
    virtual CKxChildFrame* GetOwnerFrame() { return GetParentChildFrame(); }
    // The document of the frame's active view.
    virtual CDocument* GetFrameActiveDocument();
    // The main frame among the child frame and its ancestors.
    CMainFrame* GetMainFrame();
    // The page view right below the nearest child frame around this view.
    virtual CViewCutPage* GetFramePageView();
    // The frame's page views; none without a frame.
    const std::vector<HWND>* GetFrameViewArray();
    // The own table window while this view hosts it.
    CPageTableWnd* GetHostedTable();
    // The own tab strip on a multi-chart page; the frame's strip is not
    // reached from here.
    CZelCoolTab* GetPageTabStrip();
    // The frame's active page view while it is alive.
    CViewCutPage* ActivePageViewOfFrame();
    // The linked view, this view when it is the right-hand pane, else the
    // frame's right-hand pane view.
    CViewCutPage* GetLinkedRightView();
    // Links the two views both ways.
    void LinkView(CViewCutPage* view);
    // The view object of this view, or of the linked view for the right-hand
    // pane.
    CKxView* GetSourceViewObject();
    CKxView* GetRightPaneObject();
    // Removes and answers the view whose self member is the view; none when
    // it is not listed.
    static CViewCutPage* TakeViewFromList(std::vector<CViewCutPage*>* views, CViewCutPage* view);

    // The table window the view shows (not owned through this member).
    void SetTableWindow(CPageTableWnd* table) { m_pTableWnd = table; }
    CPageTableWnd* GetTableWindow() const { return m_pTableWnd; }
    // The owned tables, windows and objects, released with the content.
    void AdoptTable(OwnedTable slot, std::unique_ptr<CPageTableWnd> table);
    CPageTableWnd* GetOwnedTable(OwnedTable slot) const { return m_tables[slot].get(); }
    void AdoptWindow(OwnedWindow slot, std::unique_ptr<CWnd> window);
    void AdoptObject(std::unique_ptr<CObject> object) { m_pOwnedObject = std::move(object); }
    // Kept while the table window is, deleted with it.
    void AdoptTableAuxiliary(std::unique_ptr<CObject> object) { m_pTableAuxiliary = std::move(object); }
    void AdoptSplitter(std::unique_ptr<CWnd> splitter);
    void SetPaneViews(CViewCutPage* first, CViewCutPage* second) { m_pPane1 = first, m_pPane2 = second; }
    void SetPageTabStrip(CZelCoolTab* strip) { m_pPageTabStrip = strip; }
    void SetContentId(int value) { m_nContentId = value; }
    int GetContentId() const { return m_nContentId; }
    BOOL IsRefreshPending() const { return m_bRefreshPending; }
    CViewCutPage* GetSelf() const { return m_pSelf; }

    // Process-wide: the view that last took a press on its chart, the
    // chart tools' pop-up and the advanced ex-rights dialog (both closed
    // when any page view goes), the view flags of the settings broadcast.
    static CViewCutPage* GetLastPressedView();
    static void SetLastPressedView(CViewCutPage* view);
    static void SetSharedToolPopup(HWND popup);
    static HWND GetSharedToolPopup();
    static void SetExRightsDialog(HWND dialog);
    static HWND GetExRightsDialog();
    static void SetSharedFlags(DWORD flags);
    static DWORD GetSharedFlags();

protected:
    int OnCreateView(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSizeLayout(UINT nType, int cx, int cy);
    // The menus a chart object shows for this view get the view's command
    // updates (the page menus get their frame's); items nothing updates
    // keep their state.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // The automatic page turn pages down and starts its timer again.
    void OnTimer(UINT_PTR nIDEvent);
    // "Compile Update Data".
    LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    // "Compile Drag Data".
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    // "Compile Data" 2: the block the block manager run by this view
    // chose; other codes and other times go on unanswered.
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) { return HandleMouseWheel(nFlags, zDelta, point); }
    // 1124: a system page by number opened as its block command (the id,
    // -1 for another number); 1126: the main region's notice answer (-1
    // without a main region); 1128: Refresh; 1129: whether the view's
    // frame is the active page.
    LRESULT OnOpenSystemPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRegionMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsActivePage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ResetLayoutState();
    // The view whose class a leaf record names; copies its page record
    // into this view's first.
    CViewCutPage* LayoutSource();
    void StoreLayout(CArchive& ar);
    void LoadLayout(CArchive& ar);
    // The size words from the live splitter, and into it.
    void RefreshSizeWords();
    void ApplySizeWords();
    ST_SplitterWnd* LiveSplitter();
    // A two-pane splitter of the kind made in the view and adopted; null
    // for another kind or a window that cannot be made.
    ST_SplitterWnd* MakeTwoPaneSplitter(int kind);
    // The pane view of the class made in the cell of the pane's index.
    CViewCutPage* MakePaneView(ST_SplitterWnd& splitter, int index, CRuntimeClass* viewClass, bool withContext);
    // Forgets the splitter with its panes; the split kind becomes 0.
    void DropSplitter();
    // The frame's list of views, or none.
    std::vector<HWND>* FrameViewList();
    // Places the own table window in the rectangle (logical units).
    void PlaceTable(const RECT& rect);
    // The main region: the current region of the last page open.
    CKxDrawObj* MainRegion() { return GetCurrentRegion(); }
    CViewCutPage* FrameRightPaneView();
    // The view of the frame's right-hand bar.
    CViewCutPage* RightBarViewOfFrame();
    // The trend record of the command for the stock; convert turns the
    // tick and several-day commands into their page types.
    static void MakeTrendRecord(PageInfo& record, const CStockInfo& stock, UINT command, bool convert);
    // Opens the record, sets the intraday styles of a trend command (a
    // command of 0 sets none), lays the page out, runs the frame's
    // after-load and gives the stocks back as the page's list.
    void ShowRecordWithStocks(const PageInfo& record, StockList stocks, UINT trendCommand = 0, bool convert = false);
    // The main region of an intraday page (type 96; converted, also 113)
    // takes the styles of the command: several days or today run the
    // region's command, the tick chart its style, any other clears both.
    void SetTrendStyles(UINT command, std::uint32_t pageType, bool convert);
    // The frame makes this view its focus view and it is the last pressed.
    void BecomeCurrentView();
    // The device point in the view object's logical units.
    CPoint ToLogical(CPoint point);
    // The page view a wheel at the screen point is for: the page view
    // under it, or the right-hand pane whose panel's grid is under it;
    // none for other windows.
    static CViewCutPage* WheelTargetAt(CPoint point);
    // Posts the key count times to this view.
    void PostKeys(UINT key, int count);
    // The key goes to the active table page's grid, which takes the focus.
    static BOOL GiveKeyToTable(CViewCutPage* active, UINT nChar, UINT nRepCnt, UINT nFlags);
    // The default key table's action for the key.
    int RunDefaultKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    int ZoomLinkedView(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The active view opens this view's page record, keeping the stocks.
    void ReopenAfterKey(CViewCutPage* active);
    // A block page's table: removing, exporting and importing its stocks;
    // a table without rows only imports.
    void AddBlockTableItems(CMenu* popup, CPageTableWnd* table);
    // Split pages: the linked views follow the view's stock.
    void NotifyStockChange();
    int ShowDetailTable(ViewParamBlock* page, int key);
    int ShowLeadPage(UINT key, UINT command);
    // The keyboard spirit's choice, carried out by its Enter and then
    // forgotten (CViewCutPageSpirit.cpp): one digit a page shortcut ("0"
    // the main-menu page), two or four digits a function number or a
    // shortcut, anything else a stock this view's record takes (1). 6 and
    // 66 ask for the report page, 241 and 242 for F1 and F2.
    int RunSpiritChoice();
    int OpenShortcutRecord(int number, int shown);
    int OpenMainMenuPage();
    // The record goes to the information window (OpenInfoPage), whose page
    // comes forward and whose view asks for it; that view object, or none.
    CKxView* ShowInInfoWindow(const PageInfo& record);
    int RunSpiritNumber(int number);
    // The block page of the system block name of the index (ShowBlockPage);
    // 0 without such a name.
    int ShowListedBlock(int index);
    // A view with a table of its own takes the block page into its record
    // (1); any other hands it to the report page, as F6 does, and keeps its
    // own page (6).
    int ShowBlockPage(const CString& name, const StockCode& code);
    // Whether the splitter holding this embedded view took the key.
    bool GiveSplitterKey(UINT key);
    int ShowSpiritStock(const CString& text, const PageInfo& current);
    int ShowStockOnBrowserPage(CStockInfo* stock);
    int ShowStockInInfoWindow(const PageInfo& current, CStockInfo* stock);
    // What Enter does with the choice's result: 1024 when done, else the
    // key's action result.
    int TakeSpiritResult(int result, UINT nRepCnt, UINT nFlags);
    // Nested, linked to its frame or a pane of a split page.
    BOOL IsEmbeddedView();
    // The period after or before the page's, or the chosen one (not 0).
    int StepDailyPeriod(bool next, std::uint32_t chosen);
    int StepMainIndexPage(CView* view, bool next);
    int StepIndicatorRing(CView* view, bool next);

    SizeWords m_sizeWords{};
    CViewCutPage* m_pSelf = nullptr;
    CViewCutPage* m_pPane1 = nullptr;
    CViewCutPage* m_pPane2 = nullptr;
    CViewCutPage* m_pLinkedRight = nullptr;
    CPageTableWnd* m_pTableWnd = nullptr;
    std::unique_ptr<CWnd> m_pSplitter;
    BOOL m_bRefreshPending = FALSE;
    CZelCoolTab* m_pPageTabStrip = nullptr;
    std::unique_ptr<CObject> m_pOwnedObject;
    std::array<std::unique_ptr<CPageTableWnd>, kOwnedTableCount> m_tables;
    std::array<std::unique_ptr<CWnd>, kOwnedWindowCount> m_windows;
    std::unique_ptr<CObject> m_pTableAuxiliary;
    std::unique_ptr<CWnd> m_pTitleBar;
    int m_nContentId = -1;
    DWORD m_dwPaneKind = 0;
    // The panel code and market class the right-hand pane last followed.
    int m_nSyncPanelCode = 0;
    WORD m_wSyncMarketClass = 0;
    bool m_bInitialUpdateDone = false;
    BOOL m_autoPageTurn = FALSE;
    // The pages of the last page list (GetPageMenuItems).
    std::vector<PageMenuEntry> m_pageMenuItems;
    // The block the running block manager chose; null while none runs.
    CString* m_pChosenBlock = nullptr;
    PageRightPaneCommands m_rightPaneCommands{*this};
    PageNavigationCommands m_navigationCommands{*this};
    PageToolCommands m_toolCommands{*this};
    PageChartCommands m_chartCommands{*this};
    PageIndicatorCommands m_indicatorCommands{*this};
    PageBottomTabs m_bottomTabs{*this};
};
