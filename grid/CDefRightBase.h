#pragma once
// A panel window of the right-hand pane's tab strip (order queue, finance
// figures, values, rights issues, large orders): a child of the pane that
// holds one small grid below a two-pixel margin. Keypad plus and minus go
// to the pane, which steps its tabs; Up and Down scroll the grid; a double
// click reaches the pane at the same place.

#include <memory>

#include "grid/CKxGridTable.h"
#include "platform/afx/CWnd.h"
#include "views/RightPanelWindow.h"

struct GridSetup;
struct PanelRequestArgs;

class CDefRightBase : public CWnd, public RightPanelWindow {
    DECLARE_DYNCREATE(CDefRightBase)
public:
    // The pane's kinds after the bottom region's up to this one hand the
    // panel the stock when selected.
    static constexpr int kLastBottomKind = 40028;
    static constexpr int kLastStockKind = 40035;
    static constexpr int kGridMargin = 2;

    CDefRightBase();
    ~CDefRightBase() override;

    virtual void DestroyGrid();
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    // SetStock for the kinds after 40028 up to 40035 with a stock.
    void OnPanelSelected(int kind, CStockInfo* stock) override;
    // Keeps the stock and makes the grid on first use; the grid.
    virtual CKxGridTable* SetStock(CStockInfo* stock);
    // The panel's grid, made once; none in the base.
    virtual CKxGridTable* CreateGrid() { return m_grid.get(); }
    // A key the grid hands on (wParam the grid, the record its key): the
    // arrows stay the grid's (0), others go to the active page view (1).
    virtual LRESULT OnParentMsg(WPARAM wParam, LPARAM record);
    virtual void LayoutGrid(const CRect& rect);
    virtual void Draw(CDC* dc, const CRect& rect) { (void)dc, (void)rect; }
    void SetPanelStock(CStockInfo* stock) override { SetStock(stock); }

    CKxGridTable* GetGrid() const { return m_grid.get(); }
    CStockInfo* GetStock() const { return m_stock; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    LRESULT OnParentMessage(WPARAM wParam, LPARAM lParam) { return OnParentMsg(wParam, lParam); }
    // The pane's answers go to the grid.
    LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam);
    // The grid window made from the set-up, kept even when its window
    // cannot be made.
    CKxGridTable* MakeGrid(std::unique_ptr<CKxGridTable> grid, UINT id, const char* caption, const GridSetup& setup);
    // The request record of the panel's kind: its grid builds the packets
    // (with packets, further ones go to the record's list). 0 otherwise.
    LRESULT AnswerRequest(WPARAM wParam, LPARAM record, int kind, bool withPackets);
    // Up (or Down) moves the focus one row past the visible ones and
    // scrolls the grid there.
    void ScrollGrid(bool up);

    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CKxGridTable> m_grid;
    CStockInfo* m_stock = nullptr;
};
