/*
 * Turns a page view to the K-line page of another record's stock: it edits the view's own record,
 * opens the page from a copy, then restores the stock list, lays out the regions and moves the
 * focus.
 */
#include "views/KLinePageApi.h"

#include "chart/core/CKxDrawObj.h"
#include "comm/MarketType.h"
#include "foundation/PageWord.h"
#include "platform/base/CRect.h"
#include "views/CViewCutPage.h"

namespace {

constexpr char kKLinePageTitle[] = "[图形分析]";
// The bytes of the period word a given period sets: the period code and
// the region's parameter.
constexpr std::uint32_t kKLinePeriodBytes = 0x00FF00FF;

}  // namespace

int OpenKLinePageOf(CViewCutPage& view, const PageInfo& record, BOOL create, BOOL refresh, const DWORD* periodWord) {
    PageInfo& own = *view.CKxView::GetPageInfo();
    own.stockCode = record.stockCode;
    const bool index = IsIndexCodeType(own.stockCode.marketType);
    own.pageWord = index ? pageword::kIndexKLine : pageword::kStockKLine;
    // With 0x11223344 held and 0xAABBCCDD given, the result is 0x11BB33DD: the second and fourth
    // bytes stay.
    if (periodWord != nullptr) own.secondWord = (own.secondWord & ~kKLinePeriodBytes) | (*periodWord & kKLinePeriodBytes);
    const CKxView::StockList* list = view.GetStockList();
    // Copied by value before OpenPage, so the list can be set again whatever opening does to the
    // view's own.
    const CKxView::StockList saved = list ? *list : CKxView::StockList();
    const PageInfo opened = own;
    view.CKxView::OpenPage(opened, create, refresh, 0, 0, FALSE);
    const int kind = index ? viewkind::kIndexKLine : viewkind::kStockKLine;
    if (CKxDrawObj* region = view.GetTechAnalysisRegion(kind)) region->SetTitle(kKLinePageTitle);
    view.LayoutRegions(CRect(), -1);
    if (!saved.empty()) view.SetStockList(&opened, &saved, -1);
    view.SyncFocusView(view.GetPageKind(), nullptr, nullptr, &view);
    return 0;
}
