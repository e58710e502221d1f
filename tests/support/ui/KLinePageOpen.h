#pragma once
// Opens a K-line page record on a page view for a share, as a picked stock
// or a period item does, and waits until the chart holds the share's bars.

#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "comm/CStockInfo.h"
#include "platform/sys/Clock.h"
#include "tests/support/ui/WaitUntil.h"
#include "views/CViewCutPage.h"

namespace testsupport {

// The chart once its bars came; null when the page shows no K-line chart or
// the bars did not come.
inline CCutTechAnalysis* OpenKLineAndWaitForBars(CViewCutPage* view, PageInfo page, CStockInfo* share) {
    page.stockCode = share->code;
    view->OpenPage(page, TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<CCutTechAnalysis*>(view->GetCurrentRegion());
    if (region == nullptr) return nullptr;
    view->ShowPageStock(share);
    plat::Clock::Advance(kRequestDelayMs);
    const bool came = WaitUntil(
        [&] { return region->GetMainBlock()->stock == share->code && !region->GetMainBlock()->working.empty(); },
        "the bars");
    return came ? region : nullptr;
}

}  // namespace testsupport
