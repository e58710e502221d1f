/*
 * Makes the grid of one computed report at a time and fits the tab strip, the title bar and the
 * history warning to it. The low word of a page's pageWord picks a row of kReports, and that row
 * gives the grid class, the tab name and the warning section. CreateGrid is the main path: it
 * refuses while the present report may not close, destroys the old grid, installs the new one and
 * then sets titles and options, which both work on the active grid. Bar commands that reach the
 * window are passed on to that same grid.
 */
#include "grid/CTableBaseWndReportAnalysis.h"

#include <memory>

#include "foundation/ClassRoleApi.h"
#include "foundation/PageWord.h"
#include "foundation/RunLog.h"
#include "grid/CGridBlockReport.h"
#include "grid/CGridReportAnalysisBase.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/CRuntimeClass.h"
#include "shell/CSuperTitle.h"
#include "shell/MainFrameCaptionApi.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "widgets/MessageBoxEx.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CTableBaseWndReportAnalysis, CTableBaseWnd)
REGISTER_CLASS_ROLE(CTableBaseWndReportAnalysis, ClassRole::kAnalysisTable);

BEGIN_MESSAGE_MAP(CTableBaseWndReportAnalysis, CTableBaseWnd)
    ON_MESSAGE(CGridReportAnalysisBase::kBarCommand, &CTableBaseWndReportAnalysis::OnBarCommand)
END_MESSAGE_MAP()

namespace {


struct AnalysisReport {
    int pageType;
    // Run-time class of the grid; null: none made here.
    const char* gridClass;
    const char* tabName;
    // again.ini's section of the history warning; null: no warning.
    const char* warningSection;
};
constexpr AnalysisReport kReports[] = {
    {pageword::kIndicatorSortReport, "CGridTechSortResult", "指标排列分析", "指标排序报价分析"},
    {pageword::kStrengthReport, "CGridIntensityReport", "强弱报表分析", "强弱排序报价分析"},
    {pageword::kIntervalReport, "CGridPhaseReport", "阶段排序", "阶段排序报价分析"},
    {pageword::kScreeningReport, nullptr, "条件选股结果", nullptr},
    {pageword::kBlockReport, "CGridBlockReport", "热门板块分析", nullptr},
};
constexpr const char* kIntervalTabNames[] = {"区间分析-涨跌幅度", "区间分析-换手率排名", "区间分析-量比幅度",
                                             "区间分析-震荡幅度"};
// The names above must stay in command order: 29913 to 29916 map to indexes 0 to 3, so 29914 gives
// "区间分析-换手率排名".
constexpr int kFirstIntervalCommand = 29913;
constexpr int kCloseErrorLine = 147;

int PageTypeOf(const ViewParamBlock& params) { return static_cast<int>(params.pageWord & 0xFFFF); }

const AnalysisReport* FindReport(int pageType) {
    for (const AnalysisReport& report : kReports) {
        if (report.pageType == pageType) return &report;
    }
    return nullptr;
}

}  // namespace

// The flags hold only until a known report page is activated; OnTabActivated then sets them to 0.
CTableBaseWndReportAnalysis::CTableBaseWndReportAnalysis() { m_dwMarketTabFlags = kMarketTabFlags; }

CString CTableBaseWndReportAnalysis::ReportTabName(const ViewParamBlock& params) {
    const AnalysisReport* report = FindReport(PageTypeOf(params));
    if (report == nullptr) return CString();
    if (report->pageType == pageword::kIntervalReport) {
        const int index = CGridReportAnalysisBase::CommandWordOf(params) - kFirstIntervalCommand;
        // A command outside the four, such as 29920 with index 7, falls through to the general
        // name of the report's row.
        if (index >= 0 && index < static_cast<int>(std::size(kIntervalTabNames))) return kIntervalTabNames[index];
    }
    return report->tabName;
}

void CTableBaseWndReportAnalysis::GetTabDisplayName(CString& name, const ViewParamBlock& params, CString& marketName,
                                                    int) {
    marketName.Empty();
    name = ReportTabName(params);
}

ReportTabItem* CTableBaseWndReportAnalysis::FindOrAddTabByName(const CString& name, const ViewParamBlock& params,
                                                               int* index) {
    // Emptying the strip first keeps the window at one tab: the base then finds no tab of that
    // name and shows its spare one. The grid is left alone, as false is passed.
    ClearTabs(false);
    return CTableBaseWnd::FindOrAddTabByName(name, params, index);
}

void CTableBaseWndReportAnalysis::OnTabActivated(const ViewParamBlock& params, int) {
    if (FindReport(PageTypeOf(params)) != nullptr) m_dwMarketTabFlags = 0;
    CZelCoolTab* strip = GetTabStrip();
    if (strip == nullptr) return;
    // The market buttons are the side items that carry no object.
    strip->DeleteSideItem(nullptr);
    strip->LoadMarketTabs(m_dwMarketTabFlags);
    strip->UpdateFont();
}

void CTableBaseWndReportAnalysis::SetGridOptions(int option, int value) {
    // Activating the tab first settles the market flags and rebuilds the strip's buttons before
    // the base applies the option.
    if (CKxGridTable* grid = GetActiveTable()) OnTabActivated(grid->GetStockRecord(), 0);
    CTableBaseWnd::SetGridOptions(option, value);
}

LRESULT CTableBaseWndReportAnalysis::OnBarCommand(WPARAM wParam, LPARAM lParam) {
    CKxGridTable* grid = GetActiveTable();
    return grid != nullptr && ::IsWindow(grid->m_hWnd) ? grid->SendMessage(CGridReportAnalysisBase::kBarCommand, wParam, lParam)
                                                       : 0;
}

CKxGridTable* CTableBaseWndReportAnalysis::CreateGrid(const CString& text, const ViewParamBlock& params,
                                                      ReportTabItem* item, UINT id, const CString& columnText) {
    const int pageType = PageTypeOf(params);
    auto* current = dynamic_cast<CGridReportAnalysisBase*>(GetActiveTable());
    // A report that still calculates goes only when the frame stopped it.
    if (current != nullptr && ::IsWindow(current->m_hWnd) && !current->MayClose()) {
        WriteErrorLine("Oriel", "TableBaseWndReportAnalysis", kCloseErrorLine, kCloseError);
        return nullptr;
    }
    const AnalysisReport* report = FindReport(pageType);
    const CRuntimeClass* kind = report != nullptr && report->gridClass != nullptr ? CRuntimeClass::FromName(report->gridClass)
                                                                                  : nullptr;
    // A report chosen again starts afresh, with its warning and choices.
    DestroyGrid();
    std::unique_ptr<CKxGridTable> made(kind != nullptr ? dynamic_cast<CKxGridTable*>(kind->CreateObject()) : nullptr);
    // The old grid is already destroyed here, so a page type without a grid class, such as the
    // screening results, leaves the table empty and returns null.
    if (made == nullptr) return nullptr;
    // The grid has to be installed before the titles and options are set, since both look it up
    // with GetActiveTable.
    auto* grid = dynamic_cast<CGridReportAnalysisBase*>(InstallGrid(std::move(made), text, params, item, id));
    if (grid == nullptr) return nullptr;
    grid->SetColumnText(columnText);
    ShowReportTitles(text);
    SetGridOptions(0, 0);
    if (CViewCutPage* view = GetParentPageView()) view->LayoutRegions(CRect(), -1);
    // The row cannot be null at this point, because a grid was made from its class name.
    if (report->warningSection != nullptr) WarnOfHistory(pageType);
    // The block report warns of nothing: it reads its blocks at once.
    if (auto* blocks = dynamic_cast<CGridBlockReport*>(grid)) blocks->StartRefreshThread();
    // Posted, not sent, so the command runs through OnBarCommand only after CreateGrid has
    // returned to its caller.
    if (pageType == pageword::kIndicatorSortReport) PostMessage(CGridReportAnalysisBase::kBarCommand, grid->GetCommand(), 0);
    UpdateMainFrameTitle("", FALSE);
    return grid;
}

void CTableBaseWndReportAnalysis::ShowReportTitles(const CString& text) {
    auto* grid = dynamic_cast<CGridReportAnalysisBase*>(GetActiveTable());
    CViewCutPage* view = GetParentPageView();
    auto* title = view != nullptr ? dynamic_cast<CSuperTitle*>(view->GetTitleBar()) : nullptr;
    if (grid == nullptr || title == nullptr) return;
    // The time and indicator labels are blanked before the new grid shows its range, so texts of
    // the previous report do not stay on the bar.
    title->SetControlText(CGridReportAnalysisBase::kTimeLabel, "");
    title->SetControlText(CGridReportAnalysisBase::kIndicatorLabel, "");
    title->SetControlText(CGridReportAnalysisBase::kCodeField, text);
    title->SetControlText(CGridReportAnalysisBase::kRangeLabel, grid->GetRangeText());
    grid->ShowTimeRange();
}

void CTableBaseWndReportAnalysis::WarnOfHistory(int pageType) {
    // The page type must have a row in kReports, as the result is used without a test; CreateGrid
    // calls this only after finding such a row with a warning section.
    const AnalysisReport* report = FindReport(pageType);
    ShowMessageBoxEx(m_hWnd, kHistoryWarning, "提示", kHistoryWarningStyle, 0, FALSE, report->warningSection);
}
