#pragma once
// One pane of the block hot-spot page: a page view that keeps no scroll
// area, files itself in its frame's page views and sends the keys typed
// into the keyboard spirit on to the technical-analysis page.

#include "views/CViewCutPage.h"

class CViewBlockPage : public CViewCutPage {
    DECLARE_DYNCREATE(CViewBlockPage)
public:
    // The page type of the technical-analysis page.
    static constexpr int kChartPageType = -1;

    void OnInitialUpdate() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A record the view opens later (a block a linked table hands on) is
    // opened by its live table window too.
    void OnOpenPageRecord(const PageInfo& page) override;

    // The requests of the frame's page views (kinds 13, 34 and 41) and of
    // this view (34 and 41), sent together when parameters are given. The
    // number of views in the frame's list; 0 without a frame.
    int RequestPageData(int kind, CStockInfo* stock, const PageRequestParams* params) override;

    // A keyboard-spirit key goes to the active page view of the
    // technical-analysis page, which is opened when it is not; others to
    // the base view.
    void ForwardKeyToChartPage(UINT nChar, UINT nRepCnt, UINT nFlags);
};
