#pragma once
// What a page view asks of the table window it hosts on report and detail
// pages. The tabbed table windows and their grids lie in a higher layer,
// which derives them from this window; a table window that cannot do one
// of these leaves the answer below.

#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/core/PageInfo.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CString.h"

class CDC;
class CPrintInfo;
class CStockInfo;
struct ChartPointInfo;
struct CommEvent;

class CPageTableWnd : public CWnd {
    DECLARE_DYNAMIC(CPageTableWnd)
public:
    // The control id of a page's table window.
    static constexpr UINT kTableWindowId = 101;

    // The market list of the two multi-market blocks (0x5110, 0x5210), or
    // none for any other market.
    static void ConvertSpecialMarketRecord(ViewParamBlock& params);
    // Keeps the list of a multi-market block and answers its market type;
    // clears any other list and answers 0.
    static WORD CheckSpecialMarketRecord(ViewParamBlock& params);

    // Makes the window, a child of the parent with the id, for the page
    // record; here a plain child window.
    virtual BOOL CreateTable(const PageInfo& page, const RECT& rect, CWnd* parent, UINT id);
    // Opens the page record in the table (the page id, 0 for the record's
    // own, and whether to refresh); 1 when opened.
    virtual int OpenTablePage(const PageInfo& page, int pageId, BOOL refresh) {
        (void)page, (void)pageId, (void)refresh;
        return 0;
    }
    // Passes a "ZEL Comm Data" report on, unread, to the active grid, which
    // takes its answer; the grid's result.
    virtual LRESULT RelayReport(WPARAM wParam, const CommEvent* report) {
        (void)wParam, (void)report;
        return 0;
    }
    // The stock and price under the point of the active grid, which the
    // page view asks for; 0 when it tells none.
    virtual int RelayGridCall(int x, int y, ChartPointInfo* record) {
        (void)x, (void)y, (void)record;
        return 0;
    }
    // Makes the view the window's parent; the table also tells its active
    // grid which page view it now serves.
    virtual void AttachToView(CWnd* view) { SetParent(view); }
    // The grid shown, or none.
    virtual CWnd* GetActiveGrid() { return nullptr; }
    // Esc offered to the active grid (a sort it leaves, or the report page
    // that stays); TRUE when the grid used it.
    virtual BOOL ActiveGridTakesEscape() { return FALSE; }
    // The active grid's report-information marks shown again for its
    // current page.
    virtual void RefreshReportInfoMarks() {}
    // The text of the selected tab; empty without one.
    virtual CString GetSelectedTabText() { return CString(); }
    // Whether the tab strip shows (the home page's tables show none).
    virtual void ShowTabs(BOOL show) { (void)show; }
    // The page of the record in its tab (a new one when none matches),
    // reloading the tabs of another market class when allowed; FALSE when
    // nothing shows it.
    virtual BOOL SwitchToTab(const ViewParamBlock* params, int arg, BOOL reloadAllowed) {
        (void)params, (void)arg, (void)reloadAllowed;
        return FALSE;
    }
    // The window the active grid's current stock goes on to, and the
    // hand-over itself (unless check finds the window showing it already);
    // 1 when the window took the stock.
    virtual void SetLinkedWindow(CWnd* window) { (void)window; }
    virtual int LinkToTarget(BOOL check) { return (void)check, 0; }
    // A command of the page's block menus the table carries out itself
    // (the days of a history table, the tab commands).
    virtual void OnTableCommand(UINT command) { (void)command; }
    // The active grid's big quote font switched on or off ("大字报价"), and
    // whether it shows it.
    virtual void ToggleActiveGridBigFont() {}
    virtual BOOL ActiveGridInBigFont() { return FALSE; }
    // Whether the active grid lists one day the user may change, and
    // whether that day is before the market's trading day.
    virtual bool ActiveGridPicksDay(bool* pastDay) {
        (void)pastDay;
        return false;
    }
    // The page record the active grid shows, or none.
    virtual const ViewParamBlock* GetActiveGridParams() const { return nullptr; }
    // Whether the active grid shows rows beyond its header, and whether
    // the user chooses its fields (its column schemes).
    virtual BOOL ActiveGridHasRows() { return FALSE; }
    virtual BOOL ActiveGridChoosesFields() { return FALSE; }
    // The page record of the active grid's current row, or none.
    virtual PageInfo* GetActiveGridStock() { return nullptr; }
    // Lays the tabs out in the rectangle; empty: the whole client area.
    virtual void RecalcLayout(const RECT& rect) { (void)rect; }
    // Refreshes (and with request set asks the servers again for) the rows
    // from first to last; -1, -1 for all.
    virtual void RefreshTable(int first, int last, BOOL request, int flags) { (void)first, (void)last, (void)request, (void)flags; }
    // Runs the action of the selected tab; its answer.
    virtual int RunSelectedTab(int value) { return (void)value, 0; }
    // Appends the stocks of the rows; the list's size.
    virtual int AppendRowStocks(CKxView::StockList* stocks) { return static_cast<int>(stocks->size()); }
    // The answer of the active grid's query.
    virtual int QueryActiveGrid() { return 0; }
    // The request packet of the active grid (empty: none); the stocks whose
    // pushed updates it wants are appended.
    virtual std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
        (void)requestIndex, (void)stocks;
        return std::string();
    }
    // A command of the page frame for the active grid: automatic page
    // turning (30027 off; 30028, 30029, 30031, 30032 its scroll codes 0 to
    // 3), the column
    // chooser (30033), the current stock taken out of the list and its
    // block (30044), the rows' stocks exported to a text file (30064); 0
    // when no grid took it.
    virtual int RunGridCommand(UINT id) {
        (void)id;
        return 0;
    }
    // The active grid's automatic page turning (-1 off, else its scroll
    // code); false without a grid.
    virtual bool GetGridPageTurn(int& mode) {
        (void)mode;
        return false;
    }
    // The active grid's title.
    virtual CString GetTableTitle() { return CString(); }
    // Formulas were compiled again.
    virtual void OnCompileUpdate(WPARAM wParam, LPARAM lParam) { (void)wParam, (void)lParam; }
    // The active grid written to the file (kind 2 a bitmap, else text);
    // the grid's answer, 0 without one.
    virtual int ExportTable(LPCTSTR file, int kind, CWnd* owner) {
        (void)file, (void)kind, (void)owner;
        return 0;
    }
    // Printing of the active grid.
    virtual void BeginPrinting(CDC* dc, CPrintInfo* info) { (void)dc, (void)info; }
    virtual void Print(CDC* dc, CPrintInfo* info) { (void)dc, (void)info; }
    virtual void EndPrinting(CDC* dc, CPrintInfo* info) { (void)dc, (void)info; }
};
