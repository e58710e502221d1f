/*
 * Recalculates the cost distribution of a K-line page and repaints the page in front, going from
 * the active child frame to its view and on to the region. Where a step finds nothing, the request
 * is dropped without an error.
 */
#include "chart/kline/CostDistributionApi.h"

#include "chart/core/CKxView.h"
#include "chart/core/CostColorSet.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "platform/afx/CWnd.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

// The K-line page kind whose region is asked for.
constexpr int kTechRegionKind = 4;

CKxView* ActivePageView() {
    PageFrame* frame = GetActiveChildFrame();
    return frame != nullptr ? dynamic_cast<CKxView*>(frame->GetActivePageView()) : nullptr;
}

}  // namespace

void RecalcActiveCostDistribution() { RecalcCostDistributionOf(ActivePageView()); }

void RecalcCostDistributionOf(CKxView* view) {
    auto* region = view != nullptr ? dynamic_cast<CCutTechAnalysis*>(view->GetTechAnalysisRegion(kTechRegionKind))
                                   : nullptr;
    if (region != nullptr) region->RecalcCostDistribution(nullptr, -1);
}

// The repaint comes last so that it follows the new colours and figures; it goes to the view's
// current region, which need not be the one recalculated.
void RefreshCostDistribution(BOOL recompute) {
    if (recompute) {
        LoadFigureColors();
        RecalcActiveCostDistribution();
    }
    CKxView* view = ActivePageView();
    if (CKxDrawObj* region = view != nullptr ? view->GetCurrentRegion() : nullptr) region->Invalidate(view);
}
