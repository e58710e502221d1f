/*
 * Registers a page view for the quote frame type and answers the page, request, repaint and
 * server-answer calls with fixed values, leaving each argument unread.
 */
#include "views/CViewXKxSmall.h"

#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CViewXKxSmall, CViewCutPage)
REGISTER_PAGE_KIND(CViewXKxSmall, .frameType = kPageTypeQuote, .menuBar = 26018, .popupMenu = 26031);

int CViewXKxSmall::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                            BOOL forceTrend) {
    (void)record, (void)create, (void)refresh, (void)reserved1, (void)reserved2, (void)forceTrend;
    return 0;
}

std::string CViewXKxSmall::BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    (void)requestIndex, (void)stocks;
    return std::string();
}

int CViewXKxSmall::RepaintObject(CKxBase* object) {
    (void)object;
    return 0;
}

LRESULT CViewXKxSmall::DeliverAnswer(WPARAM wParam, const CommEvent* event) {
    (void)wParam, (void)event;
    return 0;
}

// The stock is not kept; the answer is 1, where the other overrides here that return a number give
// 0.
int CViewXKxSmall::ShowStock(CStockInfo* stock, DWORD flags) {
    (void)stock, (void)flags;
    return 1;
}
