#include "views/CViewCompare.h"

#include "chart/core/CKxDrawObj.h"
#include "comm/MarketType.h"
#include "platform/base/CRect.h"

IMPLEMENT_DYNCREATE(CViewCompare, CViewQuote)

namespace {

constexpr char kCompareRegionTitle[] = "[图形分析]";

}  // namespace

int CViewCompare::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                           BOOL forceTrend) {
    PageInfo& own = *CKxView::GetPageInfo();
    own.stockCode = record.stockCode;
    own.pageWord = IsIndexCodeType(own.stockCode.marketType) ? kIndexKLinePage : kStockKLinePage;
    const StockList* list = GetStockList();
    const StockList saved = list ? *list : StockList();
    const PageInfo opened = own;
    CViewQuote::OpenPage(opened, create, refresh, reserved1, reserved2, forceTrend);
    const int kind = IsIndexCodeType(opened.stockCode.marketType) ? kPageKindIndexKLine : kPageKindStockKLine;
    if (CKxDrawObj* region = GetTechAnalysisRegion(kind)) region->SetTitle(kCompareRegionTitle);
    LayoutRegions(CRect(), -1);
    if (!saved.empty()) SetStockList(&opened, &saved, -1);
    SyncFocusView(1, nullptr, nullptr, this);
    return 0;
}
