#pragma once
// The detail page ("明细表"): a page view covered by its detail table
// window, with a pane title strip above it. A stock typed into the
// keyboard spirit opens in the table; the digits 3 to 5 send the function
// keys to the active page's table.

#include <memory>

#include "views/CViewCutPage.h"

class CSuperTitle;

class CViewDetail : public CViewCutPage {
    DECLARE_DYNCREATE(CViewDetail)
public:
    // The dialog template of the title strip.
    static constexpr UINT kTitleTemplate = 30844;

    CViewDetail();
    ~CViewDetail() override;

    // The base initial update, then a scroll area of 100 by 100 pixels.
    void OnInitialUpdate() override;
    // The table window covers the view.
    void OnDraw(CDC* pDC) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The live table window opens the record the view takes.
    void SetPageInfo(const PageInfo& page) override;
    // The strip of the template, made on first request.
    CWnd* GetTitleBar() override;
    CWnd* GetPaneTitleBar() override;
    // The title strip stands above the table, which takes the rest.
    CWnd* GetViewBar() override { return GetTitleBar(); }
    int GetTitleBarId() override { return kTitleTemplate; }

    // A stock chosen in the keyboard spirit: one of the view's market class
    // is shown (Enter sent to the view, 1); another answers 0x1000, which
    // tells the spirit the view did not take it. Other kinds 0.
    int OnSpiritStock(int kind, const CStockInfo* stock) override;
    // The table window shows the stock, with all its rows asked for again
    // when the low word of the flags is set; 0 without a stock or a table.
    int ShowStock(CStockInfo* stock, DWORD flags) override;

    // The base initial update of a table page, then a scroll area of 100
    // by 100 pixels.
    static void InitialUpdateTablePage(CViewCutPage* view);
    // The strip of the template over the owner, made once into the slot.
    static CSuperTitle* TitleStrip(std::unique_ptr<CSuperTitle>& slot, CWnd* owner, UINT templateId);

private:
    // The table window shows the code in the record of its active grid.
    void OpenInTable(const StockCode& code);

    std::unique_ptr<CSuperTitle> m_pTitle;
};
