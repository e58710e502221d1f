/*
 * Carries out a chart page's menu commands and sets the enabled, checked and text state of the
 * matching menu items. Commands are passed on with their id to the view, which runs them in its
 * region or switches page, while the sub-figure, reload and Gann parameter handlers first check
 * what the page shows and return quietly when it does not fit. Nothing is remembered here between
 * calls: the region, page kind and page record are asked of the view again each time, so a handler
 * does not hold on to a region that was replaced.
 */
#include "views/PageChartCommands.h"


#include "chart/core/CKxDrawObj.h"
#include "chart/core/CPageRegion.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/special/CCutGannAnalysis.h"
#include "chart/trend/CCutStockTrend.h"
#include "disk/files/BarRequest.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/PageWord.h"
#include "frame/SystemCommandIds.h"
#include "platform/sys/FileApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "shell/CKxControlApp.h"
#include "views/CViewCutPage.h"

namespace {

// Command ranges of the chart.
constexpr UINT kFirstSubChartCommand = 28403;
// The range is wider than the four ids SubFigureOf knows: 28407 to 28412 reach the same handler
// and just repaint.
constexpr UINT kLastSubChartCommand = 28412;
constexpr UINT kFirstChartCommand = 28413;
constexpr UINT kLastChartCommand = 28463;
constexpr UINT kFirstFigureCommand = 28713;
constexpr UINT kLastFigureCommand = 28751;
constexpr UINT kZoomInCommand = 30042;
constexpr UINT kZoomOutCommand = 30043;
// 10%分时图坐标 of the intraday chart.
constexpr UINT kFixedTrendAxisCommand = 29881;
constexpr UINT kTickChartPageCommand = 30038;
constexpr UINT kReloadKLineCommand = 30072;
constexpr UINT kFirstGannCommand = 30074;
constexpr UINT kLastGannCommand = 30079;
constexpr UINT kGannParamsCommand = 30080;

constexpr char kTickChartMessage[] = "分笔成交图不能切换,请在分时走势下切换。";
// The main chart's types, checked by the K-line figure, and the interval
// statistics, which the chart pages offer.
constexpr UINT kFirstChartType = 28724;
constexpr UINT kLastChartType = 28730;
// This id, the chart types and the three ids below lie inside 28713 to 28751, so their clicks go
// to OnChartObjectCommand and their menu states to OnUpdateFigureCommand.
constexpr UINT kIntervalStatistics = 28716;
constexpr UINT kCircleCrossChart = 28731;
constexpr UINT kDeleteIndications = 28750;
constexpr UINT kToggleIndications = 28751;
constexpr DWORD kKLineFigureKind = 0x20000;

struct LocalBarFile {
    WORD kind;
    // Needed along with the kind to name a file: codes 2 to 5 share the five-minute kind and 6 to
    // 8 the day kind, so code 4 is told from code 5 by its 6 against 12.
    int period;
};
// The local bar file of a K-line period code (1 to 8); kind 0 for none.
LocalBarFile LocalBarFileOf(int period) {
    switch (period) {
    case 1: return {kBarKindMinute, 0};
    case 2: return {kBarKindFiveMinutes, 1};
    case 3: return {kBarKindFiveMinutes, 3};
    case 4: return {kBarKindFiveMinutes, 6};
    case 5: return {kBarKindFiveMinutes, 12};
    case 6: return {kBarKindDay, 1};
    case 7: return {kBarKindDay, 7};
    case 8: return {kBarKindDay, 30};
    default: return {0, 0};
    }
}

// The intraday sub-figure of a sub-chart command; 0 for none.
int SubFigureOf(UINT command) {
    // The figures do not follow the order of the ids (28404 gives 50, 28405 gives 49), so an
    // offset from the first id would not do.
    switch (command) {
    case 28403: return 48;
    case 28404: return 50;
    case 28405: return 49;
    case 28406: return 51;
    default: return 0;
    }
}

}  // namespace

// Some single commands are mapped as ranges with equal ends because a range handler is given the
// id, which the shared handlers pass on; a plain ON_COMMAND handler gets no argument.
BEGIN_MESSAGE_MAP(PageChartCommands, CCmdTarget)
    ON_UPDATE_COMMAND_UI(syscmd::kTradeDetails, &PageChartCommands::OnUpdateDetailCommand)
    ON_UPDATE_COMMAND_UI(syscmd::kPriceTable, &PageChartCommands::OnUpdateDetailCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstFigureCommand, kLastFigureCommand, &PageChartCommands::OnUpdateFigureCommand)
    ON_COMMAND_RANGE(kFirstSubChartCommand, kLastSubChartCommand, &PageChartCommands::OnSubChartCommand)
    ON_COMMAND_RANGE(kFirstChartCommand, kLastChartCommand, &PageChartCommands::OnChartObjectCommand)
    ON_COMMAND_RANGE(kFirstFigureCommand, kLastFigureCommand, &PageChartCommands::OnChartObjectCommand)
    ON_COMMAND_RANGE(kZoomInCommand, kZoomOutCommand, &PageChartCommands::OnChartObjectCommand)
    ON_COMMAND_RANGE(kFixedTrendAxisCommand, kFixedTrendAxisCommand, &PageChartCommands::OnChartObjectCommand)
    ON_COMMAND_RANGE(syscmd::kStarField, syscmd::kStarField, &PageChartCommands::OnTrendSystemPageCommand)
    ON_COMMAND(kReloadKLineCommand, &PageChartCommands::OnReloadKLineData)
    ON_COMMAND_RANGE(kTickChartPageCommand, kTickChartPageCommand, &PageChartCommands::OnTrendSystemPageCommand)
    ON_COMMAND_RANGE(kFirstGannCommand, kLastGannCommand, &PageChartCommands::OnTrendSystemPageCommand)
    ON_COMMAND(kGannParamsCommand, &PageChartCommands::OnGannParamsCommand)
    ON_UPDATE_COMMAND_UI(kGannParamsCommand, &PageChartCommands::OnUpdateGannParamsCommand)
END_MESSAGE_MAP()

void PageChartCommands::OnSubChartCommand(UINT id) {
    CKxDrawObj* region = m_view.GetCurrentRegion();
    if (region == nullptr) return;
    const int figure = SubFigureOf(id);
    if (figure != 0) {
        // The tick style is tested before the region is touched, so a refused command changes
        // nothing and does not repaint.
        if ((region->GetStyle() & CCutStockTrend::kStyleTick) != 0) {
            AfxMessageBox(kTickChartMessage);
            return;
        }
        // The region keeps the sub-figure in the page record too.
        if (auto* page = dynamic_cast<CPageRegion*>(region)) page->SetSubIndicator(figure, TRUE);
    }
    m_view.Invalidate(TRUE);
}

// Serves four ranges of the map, 28413 to 28463, 28713 to 28751, the two zoom ids and 29881, and
// hands the id on unchanged.
void PageChartCommands::OnChartObjectCommand(UINT id) { m_view.RunRegionCommand(id); }

void PageChartCommands::OnReloadKLineData() {
    const int kind = m_view.GetPageKind();
    if (kind != viewkind::kStockKLine && kind != viewkind::kIndexKLine) return;
    auto* region = dynamic_cast<CCutTechAnalysis*>(m_view.GetTechAnalysisRegion(kind));
    if (region == nullptr) return;
    // The period is read while the region still shows it; it decides which file is deleted below.
    const LocalBarFile file = LocalBarFileOf(region->GetPeriod());
    CDrawTechKLine* figure = region->GetFigure(static_cast<DWORD>(-1));
    const KLineDataBlock* block = figure != nullptr ? figure->GetDataBlock() : nullptr;
    // These tests stand before the deletion, so a period without a local file, a missing block, a
    // block without a stock code or one without bars leaves both file and chart alone. The code is
    // needed because the path is built from the block's stock.
    if (file.kind == 0 || block == nullptr || block->stock.CodeView().empty() || block->GetBarCount() == 0) return;
    ::DeleteFile(GetLocalDataFilePath(&block->stock, file.kind, kPathModeCodeText, nullptr, file.period));
    // The forced switch to the same stock starts the blocks afresh; with
    // the file gone the region asks the server for all its bars again.
    region->SetPeriod(-1, nullptr, &m_view, TRUE);
    // Follows the forced SetPeriod so that it works on the blocks started afresh there; the view
    // is refreshed last, once the region has been reset.
    region->Reload();
    m_view.Refresh();
}

void PageChartCommands::OnTrendSystemPageCommand(UINT id) { m_view.SwitchToTrendPage(nullptr, id, nullptr); }

void PageChartCommands::OnGannParamsCommand() {
    if (auto* gann = dynamic_cast<CCutGannAnalysis*>(m_view.GetCurrentRegion())) gann->EditParams();
}

// Uses the same cast as OnGannParamsCommand, so the item is grey exactly where the command would
// do nothing.
void PageChartCommands::OnUpdateGannParamsCommand(CCmdUI* pCmdUI) {
    pCmdUI->Enable(dynamic_cast<CCutGannAnalysis*>(m_view.GetCurrentRegion()) != nullptr);
}

namespace {

// The K-line region's own rules: 圈叉线 needs merged runs, the merge modes
// are ticked, 删除指示 needs signals, 显隐指标 names what it will do.
void UpdateKLineRegionCommand(CCmdUI* pCmdUI, const CCutTechAnalysis* region) {
    const UINT id = pCmdUI->m_nID;
    // The merge mode is held as the id of the command that chooses it, which lets the cases below
    // compare it with the item's id. Without a region it counts as 0, which matches no id of this
    // range.
    const int merge = region != nullptr ? region->GetBarMergeMode() : 0;
    switch (id) {
    case kCircleCrossChart: pCmdUI->Enable(merge == CCutTechAnalysis::kMergeRuns); break;
    case CCutTechAnalysis::kMergePlain:
    case CCutTechAnalysis::kMergeRuns: pCmdUI->SetCheck(merge == static_cast<int>(id) ? 1 : 0); break;
    case kDeleteIndications: pCmdUI->Enable(region != nullptr && region->GetIndicatorPanes().HasSignalFigures()); break;
    case kToggleIndications: {
        using Indications = KLineIndicatorPanes::Indications;
        const auto indications = region != nullptr ? region->GetIndicatorPanes().MainPaneIndications() : Indications::kNone;
        pCmdUI->Enable(indications != Indications::kNone);
        // With no indications the item is greyed and keeps the text it had.
        if (indications != Indications::kNone) {
            pCmdUI->SetText(indications == Indications::kShown ? "隐藏指标" : "显示指标");
        }
        break;
    }
    default: break;
    }
}

}  // namespace

void PageChartCommands::OnUpdateFigureCommand(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    // 28731 is one past the chart types, so 圈叉线 is not checked here but goes on to the K-line
    // rules at the end.
    if (id >= kFirstChartType && id <= kLastChartType) {
        auto* region = dynamic_cast<CCutTechAnalysis*>(m_view.GetCurrentRegion());
        CDrawTechKLine* figure = region != nullptr ? region->GetFigure(kKLineFigureKind) : nullptr;
        // The region, its K-line figure or the figure's series may be missing; the check mark is
        // then left untouched.
        if (const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr) {
            pCmdUI->SetCheck(series->IsChartType(static_cast<int>(id)) ? 1 : 0);
        }
        return;
    }
    if (id == kIntervalStatistics) {
        const int kind = m_view.GetPageKind();
        pCmdUI->Enable(kind >= 3 && kind <= 7);
        return;
    }
    // On another sort of region the cast gives null, which the helper takes as a reason to grey
    // 圈叉线, 删除指示 and 显隐指标.
    UpdateKLineRegionCommand(pCmdUI, dynamic_cast<CCutTechAnalysis*>(m_view.GetCurrentRegion()));
}

void PageChartCommands::OnUpdateDetailCommand(CCmdUI* pCmdUI) {
    // Can switch the item off but does not switch it on, so on other pages the state stays with
    // the framework. The qualified call takes the base view's record whatever the page view itself
    // declares.
    if (m_view.CKxBaseView::GetPageInfo()->pageWord == pageword::kBlockReport) pCmdUI->Enable(FALSE);
}
