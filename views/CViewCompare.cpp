/*
 * Gives the comparison page its content: records are opened through the shared K-line page helper,
 * and a chart region request builds a technical-analysis region that HoldTechAnalysis takes into
 * the view.
 */
#include "views/CViewCompare.h"

#include "chart/kline/CCutTechAnalysis.h"
#include "foundation/ClassRoleApi.h"
#include "platform/base/CRect.h"
#include "shell/PageKindApi.h"
#include "views/KLinePageApi.h"

IMPLEMENT_DYNCREATE(CViewCompare, CViewQuote)
REGISTER_CLASS_ROLE(CViewCompare, ClassRole::kCompareView);
REGISTER_PAGE_KIND(CViewCompare, .frameType = kPageTypeCompare, .menuBar = 26018, .popupMenu = 26031, .templates = {kPageTypeCompare});

int CViewCompare::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                           BOOL forceTrend) {
    (void)reserved1, (void)reserved2, (void)forceTrend;
    return OpenKLinePageOf(*this, record, create, refresh, nullptr);
}

int CViewCompare::OpenRegion(RegionKind kind, int slot, CStockInfo* stock) {
    // Only a technical-analysis request with no stock K-line region present builds one; other
    // requests go to the base view.
    if (kind != RegionKind::kTechAnalysis || GetTechAnalysisRegion(viewkind::kStockKLine) != nullptr) {
        return CViewQuote::OpenRegion(kind, slot, stock);
    }
    return HoldTechAnalysis(new CCutTechAnalysis(CRect(), this, stock, GetSubCode(), nullptr), stock);
}
