#pragma once
// What the page frame's system commands and their menu updates ask of a
// page view and its chart view object. The page views of the layers above
// derive from it; a page view that does not is still sent the commands'
// keys and messages, but the menu rules that need its answers leave their
// items alone.

#include <string>
#include <vector>

#include "frame/CodeListRequestApi.h"
#include "foundation/ViewKind.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CCmdUI;
class CWnd;
class CMenu;
class CStockInfo;
struct FavoriteGroup;
struct StockCode;
struct ViewParamBlock;

class PageViewCommands {
public:
    virtual ~PageViewCommands() = default;

    // The view's own update of an item of the system commands; non-zero
    // when it took the item.
    virtual BOOL UpdateSystemCommand(CCmdUI* pCmdUI) = 0;
    // The kind of page the chart view object opened (viewkind::).
    virtual int GetPageKind() = 0;
    // The type word of the page record.
    virtual int GetPageRecordType() = 0;
    // The stock the view shows; null for none.
    virtual CStockInfo* GetCurrentStockInfo() = 0;
    // The stock of the page record, or the active grid's current stock
    // while the view shows a table; null for none.
    virtual CStockInfo* GetPageStockInfo() = 0;
    // The analysis period shown (1 one minute ... 8 month, 9 several days,
    // 10 180 minutes); 0 for none.
    virtual int GetCurrentPeriod() = 0;
    // Whether the chart is in pan mode, has a current figure, turns pages
    // by itself, or is a page of several charts.
    virtual BOOL IsPanning() = 0;
    virtual BOOL HasCurrentFigure() = 0;
    virtual BOOL IsAutoPageTurning() = 0;
    virtual BOOL IsMultiChartPage() = 0;
    // Whether the current figure carries the style bits (CKxBase styles).
    virtual BOOL CurrentFigureHasStyle(DWORD style) = 0;
    // The page's data asked for again, after a page or its data loaded.
    virtual void RequestPageAgain() = 0;
    // The page follows the page kind: a chart page's right-hand pane shows
    // the kind's panel. 0 when nothing follows it.
    virtual int FollowPageKind(int kind) {
        (void)kind;
        return 0;
    }
    // A stock's record took new values from a server answer; the view's
    // chart objects take the record.
    virtual void OnStockRecordChanged(const CStockInfo* stock) { (void)stock; }
    // A command of the split page's units (insert a unit beside, above or
    // below, delete, zoom; 30001-30003 expand and split); 0 when the view
    // has no unit operations.
    virtual int RunUnitCommand(UINT id) {
        (void)id;
        return 0;
    }

    // The intraday chart of the current stock over the days of the command
    // (29858 today, 29937-29947 the last 2 to 12 days), on this page or a
    // technical-analysis page's.
    virtual void OpenTrendPage(UINT id) { (void)id; }
    // The day command the page's intraday chart shows checked, 0 for none.
    virtual UINT GetTrendDaysCommand() { return 0; }
    // The multi-chart page of the command (29856 several stocks over the
    // view's list, 29857 several periods, 30062 several stocks of the
    // self-select block) for the current stock, brought to the front.
    virtual void OpenMultiChartPage(UINT id) { (void)id; }
    // As OpenMultiChartPage, the page of the record (none: the view's)
    // over the stocks (none or empty: the view's list); 1 when it was
    // built.
    virtual int BuildMultiChartPage(UINT id, const ViewParamBlock* record, const std::vector<CStockInfo*>* stocks) {
        (void)id, (void)record, (void)stocks;
        return 0;
    }
    // A command for the page's hosted grid (29999 the table page of its
    // stock, 30027-30032 automatic page turning, 30033 the column chooser,
    // 30044 the stock taken out, 30064 the stocks exported); 0 when the
    // page hosts no grid that took it.
    virtual int RunHostedGridCommand(UINT id) {
        (void)id;
        return 0;
    }
    // The active grid of the page's table window while the view has the
    // focus; null for none.
    virtual CWnd* GetActiveTableGrid() { return nullptr; }
    // The window the trade double clicks of 29820-29823 go to: the chart,
    // or the hosted grid of a page that shows a table; null for none.
    virtual CWnd* GetTradeClickTarget() { return nullptr; }
    // The hosted grid's automatic page turning (-1 off, else its scroll
    // code); false when the page hosts no grid.
    virtual bool GetHostedGridPageTurn(int& mode) {
        (void)mode;
        return false;
    }
    // The analysis report of the command (29870 ... 29936) on the analysis
    // report page.
    virtual void OpenAnalysisReport(UINT id) { (void)id; }
    // The comparison page of the current stock against the view's stocks.
    virtual void OpenComparePage() {}

    // A command for the current chart region (star-field fields and axes);
    // its answer, 0 without a region.
    virtual int RunRegionCommand(UINT id) {
        (void)id;
        return 0;
    }
    // The current chart region checks the item of such a command.
    virtual void UpdateRegionCommand(CCmdUI* pCmdUI) { (void)pCmdUI; }
    // Appends the favourite indicators (28827 up) to the menu.
    virtual void AppendFavouriteIndicators(CMenu* menu) { (void)menu; }
    // Fills the moving-average groups' popup in place of its placeholder.
    virtual void FillMaGroupMenu(CMenu* menu) { (void)menu; }
    // Appends the indicator combinations (28858 up) to the menu.
    virtual void FillCombinationMenu(CMenu* menu) { (void)menu; }
    // The chart shows the groups of a favourite combination, each in a
    // pane of its own.
    virtual void ShowFavouriteGroups(const std::vector<FavoriteGroup>& groups) { (void)groups; }
    // Goes back to the page shown before; 0 when there is none.
    virtual int GoBackPage() { return 0; }

    // What the frame's report commands ask of the page.
    // Shows what the report command names (a market, a block, a ranking).
    virtual void RunReportCommand(UINT id) = 0;
    // Opens the record in the view, lays the page out again and asks for
    // its data: a table for its rows' quotes, a chart for its bars.
    virtual void OpenPageRecord(const ViewParamBlock& record) = 0;
    // The page laid out again, its bottom strip back on the first tab.
    virtual void RestartPageLayout() = 0;
    // The block of "block.def" a block command names; empty for none.
    virtual CString ResolveBlockCommand(UINT id) = 0;
    // Appends the blocks of the block file to the menu, numbered from the
    // base; the number appended.
    virtual int AppendBlockMenu(CMenu* menu, int baseCommand, LPCTSTR fileName) = 0;
    // The low word of the page record's second word.
    virtual int GetPageRecordFlags() = 0;
    // Whether the page's table shows in the big font.
    virtual BOOL IsTableInBigFont() = 0;
    // The current tab of the page's report table; empty without one.
    virtual CString GetReportTabName() = 0;
    // The page and its linked views show the stock and ask for its data.
    virtual void ShowPageStock(CStockInfo* stock) = 0;
    // The stock on its technical page (another page's, or this view's).
    virtual void SwitchToTechPage(CStockInfo* stock) = 0;
    // Sets view flags of the page's chart part, repainting when asked.
    virtual void SetPageViewFlags(DWORD bits, BOOL repaint) = 0;
    // Shows the index page of the command (28464-28489).
    virtual void OnIndexPageCommand(UINT id) = 0;
    // Opens the finance graphics page for the page's stock.
    virtual void OpenFinanceGraphics() = 0;
    // With show, the page's stock's information (F10); without, the chart
    // page comes before an information page that covers it.
    virtual void OpenFundamentalAnalysis(BOOL show) { (void)show; }

    // What the frame's drag data asks of the page; a view without a chart
    // part keeps no options, is no pane and has no record.
    // Whether the chart part keeps any of the page options.
    virtual BOOL HasChartPageOption(DWORD options) {
        (void)options;
        return FALSE;
    }
    // The chart part's view flags.
    virtual DWORD GetChartViewFlags() { return 0; }
    // Whether the chart part is a pane of a split page.
    virtual BOOL IsChartSplitPane() { return FALSE; }
    // Whether the page holds views besides the view and its split unit,
    // which follow the view's stock.
    virtual BOOL SharesPageWithViews() { return FALSE; }
    // The chart part's page record; it takes a record without opening it.
    virtual ViewParamBlock* GetChartPageRecord() { return nullptr; }
    virtual void SetChartPageRecord(const ViewParamBlock& record) { (void)record; }
    // The report-information marks of the page's table shown again for
    // its current page.
    virtual void RefreshReportInfoMarks() {}
    // Opens the record as a multi-stock combination.
    virtual void OpenMultiStockRecord(const ViewParamBlock& record) { (void)record; }
    // A stock picked in the keyboard spirit: the view takes its code into
    // the page record (a pick that names no stock, a number, leaves the
    // record's) and carries the pick out as the spirit's Enter.
    virtual void TakeSpiritStock(const StockCode& code) { (void)code; }
    // The view's choice of a picked stock of the kind 0x1000: a view of its
    // own answers 0x1000 for a stock it does not take; the others take it.
    virtual int OnSpiritStock(int kind, const CStockInfo* stock) {
        (void)kind, (void)stock;
        return 0;
    }
    // The requests of the view's page (of the active tab of a unit) under
    // the index: its packets appended to packets, or dropped without
    // them, and the stocks it wants pushed appended to stocks.
    virtual void CollectReportRequests(int requestIndex, std::vector<std::string>* packets, StockRecordList& stocks) {
        (void)requestIndex, (void)packets, (void)stocks;
    }
};
