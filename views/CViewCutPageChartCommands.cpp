// The page view's commands for its chart: the intraday sub-figures, the
// commands its main region runs and their menu states, the index pages
// and the system pages of the star field, TICK chart and Gann tools.

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CPageRegion.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/special/CCutGannAnalysis.h"
#include "disk/files/BarRequest.h"
#include "disk/files/LocalDataPaths.h"
#include "platform/sys/FileApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "foundation/CPublicData.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"

namespace {

// A region that shows the tick chart.
constexpr DWORD kTickChartStyle = 0x400000;
constexpr char kTickChartMessage[] = "分笔成交图不能切换,请在分时走势下切换。";
// The display flag that opens index pages in their own page.
constexpr int kIndexPagesApartFlag = 4;
// The index page commands with a page, and the page type of a command.
constexpr UINT kFirstTypedIndexPage = 28465;
constexpr UINT kLastTypedIndexPage = 28483;
constexpr UINT kIndexPageTypeOffset = 28449;
// The main chart's types, checked by the K-line figure, and the interval
// statistics, which the chart pages offer.
constexpr UINT kFirstChartType = 28724;
constexpr UINT kLastChartType = 28730;
constexpr UINT kIntervalStatistics = 28716;
constexpr UINT kCircleCrossChart = 28731;
constexpr UINT kDeleteIndications = 28750;
constexpr UINT kToggleIndications = 28751;
constexpr DWORD kKLineFigureKind = 0x20000;
constexpr std::uint32_t kNoDetailPageType = 144;

struct LocalBarFile {
    WORD kind;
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
    switch (command) {
    case 28403: return 48;
    case 28404: return 50;
    case 28405: return 49;
    case 28406: return 51;
    default: return 0;
    }
}

}  // namespace

void CViewCutPage::OnSubChartCommand(UINT id) {
    CKxDrawObj* region = MainRegion();
    if (region == nullptr) return;
    const int figure = SubFigureOf(id);
    if (figure != 0) {
        if ((region->GetStyle() & kTickChartStyle) != 0) {
            AfxMessageBox(kTickChartMessage);
            return;
        }
        // The region keeps the sub-figure in the page record too.
        if (auto* page = dynamic_cast<CPageRegion*>(region)) page->SetSubIndicator(figure, TRUE);
    }
    Invalidate(TRUE);
}

void CViewCutPage::OnChartObjectCommand(UINT id) {
    if (CKxDrawObj* region = MainRegion()) region->OnCommand(id);
}

void CViewCutPage::OnReloadKLineData() {
    const int kind = GetPageKind();
    if (kind != kPageKindStockKLine && kind != kPageKindIndexKLine) return;
    auto* region = dynamic_cast<CCutTechAnalysis*>(GetTechAnalysisRegion(kind));
    if (region == nullptr) return;
    const LocalBarFile file = LocalBarFileOf(region->GetPeriod());
    CDrawTechKLine* figure = region->GetFigure(static_cast<DWORD>(-1));
    const KLineDataBlock* block = figure != nullptr ? figure->GetDataBlock() : nullptr;
    if (file.kind == 0 || block == nullptr || block->stock.CodeView().empty() || block->GetBarCount() == 0) return;
    ::DeleteFile(GetLocalDataFilePath(&block->stock, file.kind, kPathModeCodeText, nullptr, file.period));
    // The forced switch to the same stock starts the blocks afresh; with
    // the file gone the region asks the server for all its bars again.
    region->SetPeriod(-1, nullptr, this, TRUE);
    region->Reload();
    Refresh();
}

void CViewCutPage::OnTrendSystemPageCommand(UINT id) { SwitchToTrendPage(nullptr, id, nullptr); }

void CViewCutPage::OnGannParamsCommand() {
    if (auto* gann = dynamic_cast<CCutGannAnalysis*>(GetCurrentRegion())) gann->EditParams();
}

void CViewCutPage::OnIndexPageCommand(UINT id) {
    if (!IsSplitPane() || IsViewOfClass(kReportViewClass) || GetPublicData()->TestDisplayFlags(kIndexPagesApartFlag)) {
        // The search activates the page it finds: a page of another frame
        // than this view's shows the index, not this one.
        PageFrame* page = FindOpenPageView(-1, TRUE, nullptr, &id);
        CFrameWnd* frame = page ? page->GetFrameWnd() : nullptr;
        if (frame != nullptr && frame != GetParentFrame()) {
            frame->SendMessage(WM_COMMAND, id, 0);
            return;
        }
    }
    if (id < kFirstTypedIndexPage || id > kLastTypedIndexPage) return;
    SelectIndexStock(id - kIndexPageTypeOffset);
    OpenPage(*CKxBaseView::GetPageInfo(), TRUE, TRUE, 0, 0, FALSE);
    LayoutRegions(CRect(), -1);
    Refresh();
    // The index page's region asks for its data, and the linked panel
    // for its own.
    if (CKxDrawObj* region = MainRegion()) RequestPageData(kRequestWithoutShowing, region->GetStockInfo(), nullptr);
}

namespace {

// The K-line region's own rules: 圈叉线 needs merged runs, the merge modes
// are ticked, 删除指示 needs signals, 显隐指标 names what it will do.
void UpdateKLineRegionCommand(CCmdUI* pCmdUI, const CCutTechAnalysis* region) {
    const UINT id = pCmdUI->m_nID;
    const int merge = region != nullptr ? region->GetBarMergeMode() : 0;
    switch (id) {
    case kCircleCrossChart: pCmdUI->Enable(merge == CCutTechAnalysis::kMergeRuns); break;
    case CCutTechAnalysis::kMergePlain:
    case CCutTechAnalysis::kMergeRuns: pCmdUI->SetCheck(merge == static_cast<int>(id) ? 1 : 0); break;
    case kDeleteIndications: pCmdUI->Enable(region != nullptr && region->HasSignalFigures()); break;
    case kToggleIndications: {
        const auto indications = region != nullptr ? region->MainPaneIndications() : CCutTechAnalysis::Indications::kNone;
        pCmdUI->Enable(indications != CCutTechAnalysis::Indications::kNone);
        if (indications != CCutTechAnalysis::Indications::kNone) {
            pCmdUI->SetText(indications == CCutTechAnalysis::Indications::kShown ? "隐藏指标" : "显示指标");
        }
        break;
    }
    default: break;
    }
}

}  // namespace

void CViewCutPage::OnUpdateFigureCommand(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    if (id >= kFirstChartType && id <= kLastChartType) {
        auto* region = dynamic_cast<CCutTechAnalysis*>(MainRegion());
        CDrawTechKLine* figure = region != nullptr ? region->GetFigure(kKLineFigureKind) : nullptr;
        if (const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr) {
            pCmdUI->SetCheck(series->IsChartType(static_cast<int>(id)) ? 1 : 0);
        }
        return;
    }
    if (id == kIntervalStatistics) {
        const int kind = GetPageKind();
        pCmdUI->Enable(kind >= 3 && kind <= 7);
        return;
    }
    UpdateKLineRegionCommand(pCmdUI, dynamic_cast<CCutTechAnalysis*>(MainRegion()));
}

void CViewCutPage::OnUpdateDetailCommand(CCmdUI* pCmdUI) {
    if (CKxBaseView::GetPageInfo()->pageWord == kNoDetailPageType) pCmdUI->Enable(FALSE);
}
