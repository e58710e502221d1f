#pragma once
// The right-hand pane of chart pages ("右边小图"): the narrow column beside
// a K-line or trend chart, in the frame's right-hand bar or in the second
// column of a page splitter. It follows the chart's stock and shows it in
// its right-hand manager region (the quote table, order book and small
// charts), with a tab strip at its bottom whose tabs switch the lower
// panel; some panels are windows of their own, which the pane keeps.

#include <map>
#include <memory>
#include <string>

#include "shell/RightBarView.h"
#include "views/CViewCutPage.h"

class RightPanelRegion;
struct ChartModeParams;
struct CoolTabNotify;

class CViewRight : public CViewCutPage, public RightBarView {
    DECLARE_DYNCREATE(CViewRight)
public:
    // The panel ids: the bottom panel modes of the manager region.
    static constexpr int kDefaultPanel = 40000;
    static constexpr int kLastPanel = 40040;
    // The bottom-mode commands (menu 26007) end with the second cost panel.
    static constexpr int kLastPanelCommand = 40041;
    static constexpr int kPanelMenu = 26007;
    static constexpr int kIndexTrendPanel = 40004;
    static constexpr int kWebPagePanel = 40007;
    static constexpr int kCostPanel = 40008;
    // The view object's mode in a history window.
    static constexpr int kHistoryPageMode = 2;
    // The panels shown as windows of their own.
    static constexpr int kFirstWindowPanel = 40030;
    static constexpr int kLastWindowPanel = 40034;
    static constexpr int kLastRequestPanel = 40035;
    // The bottom strip's window style.
    static constexpr DWORD kStripStyle = 0x56000000;

    CViewRight();
    ~CViewRight() override;

    // The manager region is made; the option "右边小图只显示ie页面" starts
    // the pane in the web-page panel.
    void OnInitialUpdate() override;
    BOOL IsRightPane() override { return TRUE; }
    // Beside its chart, also in a page splitter's column, the pane is no
    // unit of a split page.
    BOOL IsSplitPane() override { return FALSE; }
    // Without a record: the kind of the chart the pane accompanies.
    using CViewCutPage::GetPageKind;
    int GetPageKind(const PageInfo* page) override;
    // The manager region takes the stock unless it is an index or the
    // view shows a table. 0.
    int ShowStock(CStockInfo* stock, DWORD flags) override;
    // "+" and "-" go to the parent first and step the tabs; Up and Down go
    // to the current panel; Enter, Page Up and Page Down change the stock.
    int OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A picked stock runs as the pane's Enter.
    int OnSpiritStock(int kind, const CStockInfo* stock) override;
    // The pane's strip is of its role's class, made once.
    CZelCoolTab* ShowBottomTabs(DWORD mode, CZelCoolTab* strip = nullptr) override;
    // The record of the stock the bottom part shows, else the linked view's.
    PageInfo* GetPageInfo() override;
    // The record's panel is made and selected unless reserved1 is set; the
    // strip is hidden. In a history window (page mode 2) the record is the
    // day's trend page: the pane shows the quote panel of its stock.
    int OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                 BOOL forceTrend) override;
    // The bar around the pane widens when the tables need more room.
    void LayoutRegions(const RECT& rect, int code) override;
    int OnCompileUpdate(WPARAM code, LPARAM data) override;
    void OnPanelChanged(BOOL stockPage) override;
    // The region's own menu, else the bottom-mode menu with the shown
    // mode checked while the bottom panel shows.
    int ChoosePageMenu(CPoint point, UINT* checkedItem) override;
    // 40008 recalculates the cost distribution; 40030 to 40035 place, show
    // or hide the panel window of the code.
    int OnObjectRequest(int code, void* data) override;
    // Beside a chart the pane keeps its panels: its index trend (panel
    // 40004, while shown) takes the index of the page type, and the chart
    // rebuilds its figures; the pane opens no index page of its own.
    void ShowIndexPage(std::uint32_t pageType) override;
    // In the frame's bar the pane has no page frame around it: its chart's.
    CKxChildFrame* GetOwnerFrame() override;
    // The content, then the current panel id, selected again after loading.
    void SerializeCurrentRegion(CArchive& ar) override;
    // The view's share, then every shown panel window's (as "ZEL Comm
    // Data" to the window).
    LRESULT DeliverAnswer(WPARAM wParam, const CommEvent* event) override;
    // Only while the pane is its frame's focus view.
    int SyncFocusView(int panelCode, CStockInfo* stock, CWnd* previous, CWnd* focus) override;

    // The panel becomes current: its tab, its window and the manager.
    void SelectPanel(int panelId);
    int GetPanelId() const { return m_nPanelId; }
    // A tab was chosen (notification codes -6, -5, -3 and -2 are not). 0.
    int OnTabItemSelected(int index, const CoolTabNotify* notify);
    // 40008 selects the cost tab and answers 40008; any other id -1.
    int CheckTabCommand(UINT id);

    // The panel windows, kept by the decimal text of their ids.
    CWnd* FindPanel(int panelId);
    // 0 when the id has a window already: the given one is destroyed.
    int AddPanel(int panelId, CWnd* window);
    void ClearPanels();

    // The right-hand bar.
    WORD GetCurrentMarketType() override;
    void OnPageStock(BOOL isIndex, int pageKind, WORD marketType) override;
    BOOL RunViewCommand(UINT command) override;
    void LinkOwnerView(CWnd* view) override;

protected:
    int OnCreatePane(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
    // A bottom-mode command selects its panel.
    void OnPanelCommand(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    int OpenHistoryDay(const PageInfo& record);
    void WidenBarToPanel();
    RightPanelRegion* Manager();
    CZelCoolTab* Strip();
    // The panel window of the id: the one kept, else one the strip makes
    // (kept from then on); none.
    CWnd* MakePanel(int panelId);
    // The panel window of the current tab while it lives.
    CWnd* CurrentTabPanel();
    int TabPanelId(int index);
    // The next (previous) tab selected and told to the view.
    int StepTab(bool next);
    // The stock the keys Enter, Page Up and Page Down name.
    CStockInfo* KeyStock(UINT nChar);
    // The manager region shows the panel and the view repaints.
    void ShowPanel(int panelId);
    // The strip's tabs for the page and the market, laid out again.
    void ResetStripTabs(BOOL isIndex, WORD marketType);
    int PlacePanelWindow(int code, const ChartModeParams* record);
    // The panel's grid builds its packets into the record's list.
    int AskPanelRequests(CWnd* panel, int code, const ChartModeParams& record);

    std::map<std::string, std::unique_ptr<CWnd>> m_panels;
    int m_nPanelId = kDefaultPanel;
};
