#pragma once
// An inert page view that holds a place: it draws, opens, asks for and
// takes nothing.

#include <string>
#include <vector>

#include "views/CViewCutPage.h"

class CViewXKxSmall : public CViewCutPage {
    DECLARE_DYNCREATE(CViewXKxSmall)
public:
    void OnInitialUpdate() override {}
    void OnDraw(CDC* pDC) override { (void)pDC; }
    // Opens nothing. 0.
    int OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2, BOOL forceTrend) override;
    // Asks for nothing.
    std::string BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    int RepaintObject(CKxBase* object) override;
    // Takes no server answers. 0.
    LRESULT DeliverAnswer(WPARAM wParam, const CommEvent* event) override;
    // Shows nothing. 1.
    int ShowStock(CStockInfo* stock, DWORD flags) override;
};
