#pragma once
// The finance graphics page ("财务图示", Ctrl+F5): the finance reports of
// the page's stock, one report a year, as a grid of small bar charts, one
// per finance item, scrolled through the 19 items by a scroll bar, the
// mouse wheel and the keys.

#include <memory>
#include <vector>

#include "chart/special/FinanceItemApi.h"
#include "comm/StockCode.h"
#include "platform/afx/CScrollBar.h"
#include "views/CViewCutPage.h"

class CKxGraphicFinanceFigure;
class PacketReader;

class CKxGraphicFinanceView : public CViewCutPage {
    DECLARE_DYNCREATE(CKxGraphicFinanceView)
public:
    static constexpr UINT kScrollBarId = 1001;
    static constexpr int kScrollBarWidth = 16;
    static constexpr int kWheelNotch = 120;

    CKxGraphicFinanceView();
    ~CKxGraphicFinanceView() override;

    // Takes the stock and asks for its finance reports.
    int ShowStock(CStockInfo* stock, DWORD flags) override;
    CStockInfo* GetCurrentStockInfo() override;
    // The reports asked for again when the page is loaded or comes
    // forward: of the stock shown; on a page just read from a file, of the
    // stock its record names, else of the stock a chart page naming none
    // shows.
    void RequestPageAgain() override;
    // "code name - 多股财务图".
    CString GetPageTitle() override;
    // A 0x0802 answer to the latest request replaces the reports.
    LRESULT DeliverAnswer(WPARAM wParam, const CommEvent* event) override;
    // The stock the keyboard entry names.
    int OnSpiritStock(int kind, const CStockInfo* stock) override;
    // Paging keys scroll; the entries 03 to 05 act as F3 to F5; the page's
    // own keys follow.
    int OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The figures over the page's background.
    void OnDraw(CDC* pDC) override;

    // Takes the reports of a whole answer; false for another answer.
    bool OnAnswer(const PacketReader& packet);
    // The first position shown moves by the scroll code.
    void ScrollTo(UINT code, int position);
    // Figures placed in the rectangle for the positions from the first on.
    void LayoutFigures(const CRect& area);

    int GetFirstPosition() const { return m_nFirst; }
    const std::vector<FinanceReportRecord>& GetReports() const { return m_reports; }
    const std::vector<std::unique_ptr<CKxGraphicFinanceFigure>>& GetFigures() const { return m_figures; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL HandleMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point);
    // 30040: the page as a picture, after the export dialog and the
    // question whether to write the file.
    void OnExportCommand();
    DECLARE_MESSAGE_MAP()

private:
    void RequestReports();
    void UpdateScrollBar();
    CRect FigureArea();

    std::vector<FinanceReportRecord> m_reports;
    std::vector<std::unique_ptr<CKxGraphicFinanceFigure>> m_figures;
    int m_nColumns = 3;
    int m_nRows = 1;
    int m_nFirst = 0;
    int m_nPageStep = 3;
    StockCode m_code;
    int m_nRequestIndex = -1;
    DWORD m_requestKey;
    CScrollBar m_scrollBar;
};
