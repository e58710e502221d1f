#pragma once
// The view of the page "板块热点追踪": four block page views in a two by
// two splitter, block tables on the left (the upper one driving the
// lower one) and the trend charts of the two main indexes on the right.
// It hands the server answers to the panes and finishes its start with
// two one-second timers: the first tells the page it has loaded, the
// second, after the first answer the frame does not take, passes the
// upper table's current stock on to its linked views.

#include <memory>

#include "formula/ViewParamBlock.h"
#include "views/CViewCutPage.h"

class CPageTableWnd;
class CViewBlockPage;
class ST_SplitterWnd;

class CFLHomeView : public CViewCutPage {
    DECLARE_DYNCREATE(CFLHomeView)
public:
    // States of the start.
    static constexpr BYTE kStateBuilt = 0;
    static constexpr BYTE kStateLoaded = 2;
    static constexpr BYTE kStateStarted = 3;
    // Second values of the panes' blocks.
    static constexpr std::uint32_t kUpperTableValue = 320;
    static constexpr std::uint32_t kLowerTableValue = 512;
    static constexpr WORD kUpperTableMarket = 0x120E;
    static constexpr UINT kTimerDelayMs = 1000;
    static constexpr UINT kSplitterId = 0xE900;
    static constexpr int kSplitterStyle = 4;
    static constexpr int kBarColourItem = 135;

    CFLHomeView();
    ~CFLHomeView() override;

    void OnInitialUpdate() override;
    // A complete data answer goes to every pane, row by row; a pane that
    // fails ends the round. In the loaded state the first answer the frame
    // does not take starts the second timer. -2 when handled, else 0.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    // The panes request their own data: nothing is sent. 0.
    int RequestPageData(int kind, CStockInfo* stock, const PageRequestParams* params) override {
        (void)kind, (void)stock, (void)params;
        return 0;
    }

    BYTE GetStartState() const { return m_nStartState; }
    ST_SplitterWnd* GetSplitter() const { return m_pSplitter.get(); }
    // Timer ids taken from the view's address.
    UINT_PTR LoadTimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    UINT_PTR LinkTimerId() const { return LoadTimerId() + 1; }

protected:
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // The splitter and its panes; false (and no splitter) when one fails.
    bool CreatePanes();
    CViewBlockPage* Pane(int row, int col) const;
    // The left column: the upper table, then the lower one it drives.
    void OpenTablePanes();
    // Opens the table page in the pane: its table without tabs, on the
    // block's tab; the table, or none.
    CPageTableWnd* OpenTablePane(CViewBlockPage* pane, const ViewParamBlock& block);
    void OpenIndexPane(int row, int index);
    // Each page view pane, row by row; a pane that fails ends the round.
    void HandAnswerToPanes(WPARAM wParam, LPARAM lParam);

    std::unique_ptr<ST_SplitterWnd> m_pSplitter;
    BYTE m_nStartState = kStateBuilt;
};
