#pragma once
// The view of the forum information page (page type 28497): an inert
// container for the splitter panes and nested views of the page layout.
// It draws nothing, makes no scroll sizes and tells the frame nothing at
// its initial update; a size change only lets its splitter fill it. Its
// frame frees it: the end of its window does not.

#include "views/CViewCutPage.h"

class CViewNewSplit : public CViewCutPage {
    DECLARE_DYNCREATE(CViewNewSplit)
public:
    void OnInitialUpdate() override {}
    void OnDraw(CDC* pDC) override { (void)pDC; }

protected:
    void PostNcDestroy() override {}
    void OnSizeSplit(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
