#include "views/CViewCompare.h"

#include "views/KLinePageApi.h"

IMPLEMENT_DYNCREATE(CViewCompare, CViewQuote)

int CViewCompare::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                           BOOL forceTrend) {
    (void)reserved1, (void)reserved2, (void)forceTrend;
    return OpenKLinePageOf(*this, record, create, refresh, nullptr);
}
