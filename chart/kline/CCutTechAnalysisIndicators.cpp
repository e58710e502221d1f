// The indicator sets of a technical-analysis region: the text of the
// formulas shown pane by pane, kept in the profile for new K-line pages,
// the panes rebuilt from such a set, and the main chart's series type.

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/BarsUpdate.h"
#include "formula/CExpression.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "foundation/RunLog.h"
#include "platform/afx/CWinApp.h"

namespace {

// The profile section and key of the set new K-line pages start from, and
// the key of the main chart's series type.
constexpr char kSetSection[] = "日线初始指标组合";
constexpr char kSetMainChartKey[] = "主图类型";
constexpr char kSetMainChart[] = "KLINE";
constexpr char kSetNetValue[] = "净值";
constexpr char kSetMovingAverage[] = "MA";
// Where a missing main-chart series is logged from.
constexpr char kSetLogSource[] = "CutTechAnalysisData";
// The two numbers tell a failure for the main figure from one for an overlaid stock, as both log
// the same text.
constexpr int kSetLogMainLine = 3721;
constexpr int kSetLogOverlayLine = 3738;
constexpr char kSetLogAllocation[] = "内存分配错误";

// The formula name a figure shows, empty without a series.
CString SeriesName(const CDrawTechKLine* figure) {
    // A null figure is accepted, so the result of GetFigure can be passed on unchecked.
    const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
    return series != nullptr ? series->m_ref.formulaName : CString();
}

}  // namespace

// Writes pane after pane, with a comma after a member and a semicolon after the last one: a pane
// with KLINE and MA followed by one with VOL gives "KLINE,MA;VOL;". Returns FALSE without a save
// record, in the view's test mode, or when no figure has a name.
BOOL CCutTechAnalysis::BuildIndicatorSetText() {
    if (m_pIndicatorSave == nullptr || (m_pView != nullptr && m_pView->TestModeFlags())) return FALSE;
    CString text;
    for (const auto& group : m_arrGroups) {
        const std::vector<DWORD>& ids = group->GetMemberIds();
        for (std::size_t m = 0; m < ids.size(); ++m) {
            const CString name = SeriesName(GetFigure(ids[m]));
            if (name.IsEmpty()) continue;
            text += name;
            text += m + 1 == ids.size() ? ";" : ",";
        }
    }
    if (text.IsEmpty()) return FALSE;
    // The text is replaced only once it is complete, so a call that returns FALSE leaves the
    // former set in place.
    m_pIndicatorSave->text = text;
    return TRUE;
}

int CCutTechAnalysis::SaveInitialIndicators() {
    if (m_pIndicatorSave == nullptr) return 0;
    // Kept before the build below overwrites it, as the main-only case still needs the former
    // text.
    const CString previous = m_pIndicatorSave->text;
    if (!BuildIndicatorSetText()) return 0;
    if (m_bMainOnly) {
        // The panes hidden behind the main chart stay in the set.
        const int end = previous.Find(';');
        m_pIndicatorSave->text += end >= 0 ? previous.Mid(end) : previous;
    }
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return 0;
    // The section name serves as the key as well. The main chart's series type has its own key in
    // the same section.
    app->WriteProfileString(kSetSection, kSetSection, m_pIndicatorSave->text);
    return 1;
}

// Clears the region and creates one pane per entry, in list order. The first name of an entry
// opens the pane and its further names join it. A formula that cannot be created is skipped, and
// the rest still follow. Returns 0 without a list or a main block, before anything is deleted.
int CCutTechAnalysis::ApplyIndicatorSet(int mode, const std::vector<IndicatorGroupEntry>* list) {
    if (list == nullptr || m_pMainBlock == nullptr) return 0;
    // Mode 1 keeps the remembered names of the overlays on the main chart; other modes forget
    // them.
    if (mode != 1) m_arrMainOverlayNames.clear();
    RemoveOverlayFigures();
    DeleteAllFigures();
    // Worked on as a copy, since entries are inserted and erased while the caller's list is const.
    std::vector<IndicatorGroupEntry> groups = *list;
    // The set has to begin with the main chart. A list of VOL and MACD becomes KLINE with MA and
    // the net value, then VOL, then MACD. The comparison ignores case.
    if (groups.empty() || groups.front().first.CompareNoCase(kSetMainChart) != 0) {
        groups.insert(groups.begin(), IndicatorGroupEntry{kSetMainChart, {kSetMovingAverage, kSetNetValue}});
    }
    // This cannot empty the list, because its front entry is the main chart by now.
    std::erase_if(groups, [](const IndicatorGroupEntry& group) { return group.first.IsEmpty(); });
    CDrawTechKLine* last = nullptr;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool lastGroup = g + 1 == groups.size();
        // The last of several panes is created without a splitter, while a single pane gets one:
        // three entries give TRUE, TRUE, FALSE.
        const BOOL splitter = lastGroup && groups.size() > 1 ? FALSE : TRUE;
        std::vector<CString> names{groups[g].first};
        names.insert(names.end(), groups[g].further.begin(), groups[g].further.end());
        CFigureGroup* pane = nullptr;
        for (std::size_t n = 0; n < names.size(); ++n) {
            DWORD id = 0;
            // The net value has a fixed id of its own. The first other figure made while there is
            // no main figure takes kMainFigureId, and later ones pass 0.
            if (names[n] == kSetNetValue) {
                id = kNetValueFigureId;
            } else if (m_pMainFigure == nullptr) {
                id = kMainFigureId;
            }
            CDrawTechKLine* figure =
                CreateFigure(names[n], m_pMainBlock, id, n == 0 ? splitter : FALSE, n == 0 ? TRUE : FALSE, FALSE, nullptr);
            if (figure == nullptr) continue;
            last = figure;
            // Set at once, not after the loop, because the id choice for the next name depends on
            // it. The block is tied to the figure in the same step.
            if (m_pMainFigure == nullptr) {
                m_pMainFigure = figure;
                SetFigureOfBlock(*m_pMainBlock, figure);
            }
            if (n == 0) {
                // The figure just created asked for its own pane, so that pane is at the back of
                // the list. Further names of this entry join it.
                pane = m_arrGroups.back().get();
                if (lastGroup) m_pCurrentFigure = figure;
            } else {
                JoinGroup(figure, pane);
            }
            FeedNewFigure(figure, -1);
        }
        if (lastGroup && pane != nullptr) m_pBottomFigure = FirstFigureOf(*pane);
    }
    if (m_pMainFigure == nullptr) m_pMainFigure = last;
    // The bottom figure is still unset if the last entry opened no pane; the last figure created
    // then stands in. With no figure at all it stays null.
    if (m_pBottomFigure == nullptr) m_pBottomFigure = last;
    ShowNetValueFigure();
    TakeLinkState();
    ReattachToView();
    Layout(m_rect, m_pView, FALSE);
    GiveFiguresUnits();
    ApplyZoomLevel(0, m_pView, TRUE);
    return 1;
}

// Gives a newly made figure the bars the main block already holds, then sets the cursor to the
// last one: 250 bars put it at 249. A negative firstBar means no scrolling. Without bars nothing
// happens and m_nCursorBar keeps its value.
void CCutTechAnalysis::FeedNewFigure(CDrawTechKLine* figure, int firstBar) {
    if (figure == nullptr || m_pMainBlock == nullptr || m_pMainBlock->working.empty()) return;
    const BarsUpdate update{0, 0, KLineBarView(&m_pMainBlock->working, m_pMainBlock->GetBarCount())};
    figure->BarsChanged(update, m_pView, FALSE);
    m_nCursorBar = update.bars.Count() - 1;
    figure->SetCursorBar(m_nCursorBar, m_pView, nullptr);
    if (firstBar >= 0) figure->ScrollTo(m_pView, firstBar);
}

void CCutTechAnalysis::SetIndicatorList(const std::vector<CString>& names) {
    CFigureGroup* mainPane = FindGroupOf(nullptr);
    // The size is tested once, before the loop, so one call can add several formulas to a main
    // pane that still holds a single figure. A fuller pane is left alone and only the layout runs.
    if (m_pMainFigure != nullptr && mainPane != nullptr && mainPane->GetMemberIds().size() < 2) {
        for (const CString& name : names) {
            if (name.IsEmpty()) continue;
            // This looks for the name anywhere within the current figure's name, not for an equal
            // one.
            if (m_pCurrentFigure != nullptr && CString(m_pCurrentFigure->GetName()).Find(name) >= 0) continue;
            CDrawTechKLine* figure = CreateFigure(name, m_pMainBlock, 0, TRUE, TRUE, TRUE, nullptr);
            if (figure == nullptr) continue;
            // CreateFigure has put the figure in a pane of its own, so it is moved to the main
            // figure's pane. It is then fed and scrolled to the main figure's first bar, so that
            // both show the same stretch.
            MoveFigureToGroup(figure->GetId(), m_pMainFigure->GetId(), FALSE);
            FeedNewFigure(figure, m_pMainFigure->GetFirstBar());
        }
    }
    Layout(m_rect, m_pView, FALSE);
}

// Returns 1 if the count already fits or the panes were adjusted, and 0, with nothing changed, for
// a negative count or one above the number of known formulas.
int CCutTechAnalysis::SetGroupCount(int count) {
    if (static_cast<int>(m_arrGroups.size()) == count) return 1;
    const std::vector<CValue*>& formulas = GetFormulaMap().Order();
    if (count < 0 || static_cast<int>(formulas.size()) < count) return 0;
    // This comes before the size is read below, because deleting overlays can remove panes too.
    RemoveOverlayFigures();
    // Going from the back keeps the indexes still to be visited valid when a pane disappears. From
    // five panes to three, it visits 4 and then 3.
    for (int g = static_cast<int>(m_arrGroups.size()) - 1; g >= count && g >= 0; --g) {
        // The pane of the main figure stays even if its index is beyond the count, so a count of 0
        // does not remove it.
        if (m_arrGroups[static_cast<std::size_t>(g)]->Contains(kMainFigureId)) continue;
        // The ids are copied because DeleteFigure changes the member list and frees the group
        // along with its last member.
        const std::vector<DWORD> ids = m_arrGroups[static_cast<std::size_t>(g)]->GetMemberIds();
        for (DWORD id : ids) DeleteFigure(id, 0);
    }
    while (static_cast<int>(m_arrGroups.size()) < count) {
        // The main pane takes no formula from the list, so with one pane present the next is
        // formulas[0] and with two it is formulas[1]. The max keeps a region without panes at
        // index 0, and the check above keeps the index within the list.
        CValue* entry = formulas[std::max<std::size_t>(m_arrGroups.size(), 1) - 1];
        CExpression* formula = entry != nullptr ? entry->GetExpression() : nullptr;
        // Without the break the loop would not end, as the number of panes no longer grows.
        if (formula == nullptr || m_indicatorPanes.AddFormulaPane(formula) == nullptr) break;
    }
    Layout(m_rect, m_pView, FALSE);
    return 1;
}

// A given name wins over the one in the profile. If both are empty the main chart keeps its
// present series.
void CCutTechAnalysis::ApplyMainChartType(const CString& name) {
    CString type = name;
    if (type.IsEmpty()) {
        if (CWinApp* app = AfxGetApp()) type = app->GetProfileString(kSetSection, kSetMainChartKey, "");
    }
    if (!type.IsEmpty()) ApplyMainChartSeries(type, m_pView);
}

// Each figure needs a series object of its own, because attaching it hands over the ownership. A
// failure for the main figure ends the call, while one for an overlaid stock skips just that
// figure.
void CCutTechAnalysis::ApplyMainChartSeries(const CString& name, CKxView* view) {
    CDrawTechKLine* main = GetFigure(kMainFigureId);
    if (main == nullptr) return;
    std::unique_ptr<CTechAnalysisObj> series = CreateSeriesObject(name, TRUE);
    if (series == nullptr) {
        WriteErrorLine(kLogModuleChart, kSetLogSource, kSetLogMainLine, kSetLogAllocation);
        return;
    }
    AttachSeriesToFigure(std::move(series), view, main);
    for (CDrawTechKLine* figure : KLineFigures()) {
        if (!figure->HasStyle(CDrawTechKLine::kOverlayStockStyle)) continue;
        std::unique_ptr<CTechAnalysisObj> overlay = CreateSeriesObject(name, TRUE);
        if (overlay == nullptr) {
            WriteErrorLine(kLogModuleChart, kSetLogSource, kSetLogOverlayLine, kSetLogAllocation);
            continue;
        }
        AttachSeriesToFigure(std::move(overlay), view, figure);
    }
}

// Takes the series over in any case; it is destroyed here if no figure accepts it. Returns 0 for a
// null series or a refused replacement, otherwise 1. A null view means the region's own.
int CCutTechAnalysis::AttachSeriesToFigure(std::unique_ptr<CTechAnalysisObj> series, CKxView* view,
                                           CDrawTechKLine* figure) {
    if (series == nullptr) return 0;
    if (view == nullptr) view = m_pView;
    series->SetPeriodKey(m_strPeriodCaption);
    // A K-line series goes to the main figure when none is named, and takes over the texts and
    // style of the series it replaces, so changing the chart type does not lose them.
    if (series->IsKLine()) {
        if (figure == nullptr) figure = m_pMainFigure;
        if (const CTechAnalysisObj* present = figure != nullptr ? figure->GetSeries() : nullptr) {
            series->m_ref.secondText = present->m_ref.secondText;
            series->m_ref.thirdText = present->m_ref.thirdText;
            series->m_ref.style = present->m_ref.style;
        }
    }
    if (figure == nullptr) {
        // No figure takes it: the formula opens a pane of its own.
        if (CExpression* formula = series->GetExpression()) {
            RegionDropRecord record;
            record.kind = kDropFormulaKind;
            record.data = reinterpret_cast<LPARAM>(formula);
            OnDropObject(kDropFormula, &record);
        }
        return 1;
    }
    // Read before the move below, after which the series pointer is empty.
    const bool kline = series->IsKLine();
    if (figure->ReplaceSeries(std::move(series), nullptr) == 0) return 0;
    // Another main chart type is still titled by its stock, not "KLINE".
    if (kline) figure->SetFormulaName("");
    GiveFiguresUnits();
    // The figures' cursors are set to the main figure's first shown bar, or to 0 without a main
    // figure.
    const int first = m_pMainFigure != nullptr ? m_pMainFigure->GetFirstBar() : 0;
    for (CDrawTechKLine* each : KLineFigures()) each->SetCursorBar(first, view, nullptr);
    m_pCurrentFigure = figure;
    RepaintRegion(view);
    if (m_nMode == kModeFormulaLine) BuildBarsFromLine();
    // The formulas on show have changed, so the set for new pages is saved with each attached
    // series.
    SaveInitialIndicators();
    return 1;
}
