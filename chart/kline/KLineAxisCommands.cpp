/*
 * Turns menu command ids into changes of a region's axes, bar merging, zoom and scroll position.
 * RunCommand first offers the id to RunLayoutCommand, whose commands change axis kinds, painter
 * flags or the reversed rate and end in a new layout; an id it declines goes through a switch
 * whose cases refresh the region themselves. The state changed lies in the region, its painters
 * and the public chart flags.
 */
#include "chart/kline/KLineAxisCommands.h"

#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "foundation/CPublicData.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr UINT kCommandOwnScale = 28732;
constexpr UINT kCommandPercentScale = 28733;
constexpr UINT kCommandReverseRate = 28734;
constexpr UINT kCommandFlipAxis = 28736;
constexpr UINT kCommandAxisLeft = 28737;
constexpr UINT kCommandAxisRight = 28738;
constexpr UINT kCommandEqualRatio = 28744;
constexpr UINT kCommandQuarter = 28745;
constexpr UINT kCommandLog = 28746;
constexpr UINT kCommandGolden = 28747;
constexpr UINT kCommandZoomIn = 30042;
constexpr UINT kCommandZoomOut = 30043;

// The axis kind of an axis command of the main pane.
struct AxisCommand {
    UINT id;
    int axisKind;
};
constexpr AxisCommand kMainAxisCommands[] = {
    {kCommandEqualRatio, CChartPainter::kEqualRatioAxis},
    {kCommandQuarter, CChartPainter::kQuarterAxis},
    {kCommandLog, CChartPainter::kLogAxis},
    {kCommandGolden, CChartPainter::kGoldenAxis},
};

}  // namespace

bool KLineAxisCommands::RunCommand(UINT id, int* answer) {
    CCutTechAnalysis& region = m_region;
    CKxView* view = region.m_pView;
    if (RunLayoutCommand(id)) {
        region.Layout(region.m_rect, view, FALSE);
        *answer = 0;
        return true;
    }
    switch (id) {
    case kCommandAxisLeft:
    case kCommandAxisRight:
        if (id == kCommandAxisLeft) {
            GetPublicData()->ClearChartFlags(chartflag::kKLineAxisRight, 0);
        } else {
            GetPublicData()->SetChartFlags(chartflag::kKLineAxisRight, 0);
        }
        region.Layout(region.m_rect, view, FALSE);
        *answer = 1;
        return true;
    case CCutTechAnalysis::kScrollLeftCommand:
    case CCutTechAnalysis::kScrollRightCommand: *answer = ScrollFigures(id); return true;
    case CCutTechAnalysis::kMergePlain:
    case CCutTechAnalysis::kMergeRuns:
        // The command id is itself the stored mode, so it is set before the blocks are
        // recalculated under it.
        region.m_nBarMergeMode = static_cast<int>(id);
        for (const auto& block : region.m_arrBlocks) region.RecalculateBlocks(block.get(), view, TRUE, nullptr);
        *answer = 1;
        return true;
    case kCommandZoomIn:
    case kCommandZoomOut:
        // Zooming reuses the arrow-key path of the region: zoom in acts as the up key, zoom out as
        // the down key.
        region.OnKeyDown(id == kCommandZoomIn ? VK_UP : VK_DOWN, 1, 0);
        *answer = 1;
        return true;
    default: return false;
    }
}

bool KLineAxisCommands::RunLayoutCommand(UINT id) {
    CCutTechAnalysis& region = m_region;
    CFigureGroup* mainPane = region.FindGroupOf(nullptr);
    const auto setMainAxis = [&](int kind) {
        for (CDrawTechKLine* figure : region.MainPaneFigures()) figure->GetChartPainter()->SetAxisKind(kind);
    };
    if (id == kCommandOwnScale || id == kCommandPercentScale) {
        // Both scale commands put the main pane back on a linear axis; they differ in the sign
        // passed for the value labels, which reaches just the pane holding the mouse point.
        setMainAxis(CChartPainter::kLinearAxis);
        for (const auto& group : region.m_arrGroups) {
            if (!group->GetRect().PtInRect(region.m_ptMouse)) continue;
            group->ChangeMemberPainterFlags(id == kCommandOwnScale ? 1 : -1, CChartPainter::kValueLabels);
        }
        return true;
    }
    for (const AxisCommand& command : kMainAxisCommands) {
        if (command.id != id) continue;
        if (mainPane != nullptr) mainPane->ChangeMemberPainterFlags(1, CChartPainter::kValueLabels);
        setMainAxis(command.axisKind);
        return true;
    }
    if (id == kCommandReverseRate) {
        // Without a main block the flag still flips and the caller still lays out again.
        region.m_bReverseRate = region.m_bReverseRate != 0 ? 0 : 1;
        if (region.m_pMainBlock != nullptr) region.RecalculateBlocks(region.m_pMainBlock, region.m_pView, TRUE, nullptr);
        return true;
    }
    if (id == kCommandFlipAxis) {
        for (const auto& group : region.m_arrGroups) {
            if (group->GetRect().PtInRect(region.m_ptMouse)) group->ToggleMemberFlag8();
        }
        return true;
    }
    return false;
}

int KLineAxisCommands::ScrollFigures(UINT id) {
    CDrawTechKLine* main = m_region.m_pMainFigure;
    if (main == nullptr) return 0;
    // Integer division: with fewer than 4 bars shown the step is 0.
    const int quarter = main->GetShownCount() / 4;
    for (CDrawTechKLine* figure : m_region.KLineFigures()) {
        const int first = figure->GetFirstBar();
        // With 80 bars shown from bar 100 the step is 20: left puts the cursor at 80, right at 100
        // + 80 + 20 = 200. Nothing is clamped here, so left from bar 10 passes -10.
        const int bar = id == CCutTechAnalysis::kScrollLeftCommand ? first - quarter : first + figure->GetShownCount() + quarter;
        figure->SetCursorBar(bar, m_region.m_pView, nullptr);
    }
    return 1;
}
