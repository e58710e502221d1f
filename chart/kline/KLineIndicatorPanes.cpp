/*
 * Decides which formulas a region shows and in which pane. A dropped formula runs through
 * DropFormula, which removes, replaces or overlays a figure or opens a new pane; whole sets are
 * rebuilt by ApplyIndicatorSet. New figures get their bars from FeedNewFigure, and a new series
 * for an existing figure goes through AttachSeriesToFigure. The region owns all figures, groups
 * and blocks, and the current set is kept as text in its save record and in the profile, so most
 * user changes end in SaveInitialIndicators.
 */
#include "chart/kline/KLineIndicatorPanes.h"

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/kline/BarsUpdate.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "formula/CExpression.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FavoriteEntryApi.h"
#include "foundation/RunLog.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr UINT kCommandDeleteIndications = 28750;
constexpr UINT kCommandToggleIndications = 28751;
constexpr UINT kFirstCommonIndicator = 28827;
constexpr UINT kLastCommonIndicator = 28856;
// Series flags: indications drawn over the main chart, trade signals and
// colour bars.
constexpr DWORD kSeriesIndication = 0x1;
constexpr DWORD kSeriesSignals = 0x4 | 0x8;
// Formula flag of a formula drawn over the figure showing it.
constexpr std::uint32_t kFormulaOverlay = 0x8;
// The formula of a single-pane region that needs no target.
constexpr std::uint32_t kFormulaNoTarget = 0x10;
constexpr char kNoOverlayTarget[] = "MIKE";
constexpr char kFavouriteDefault[] = "缺省";

// The profile section and key of the set new K-line pages start from, and
// the key of the main chart's series type.
constexpr char kSetSection[] = "日线初始指标组合";
constexpr char kSetMainChartKey[] = "主图类型";
constexpr char kSetMainChart[] = "KLINE";
constexpr char kSetNetValue[] = "净值";
constexpr char kSetMovingAverage[] = "MA";
// Where a missing main-chart series is logged from.
constexpr char kSetLogSource[] = "CutTechAnalysisData";
constexpr int kSetLogMainLine = 3721;
constexpr int kSetLogOverlayLine = 3738;
constexpr char kSetLogAllocation[] = "内存分配错误";

// The formula name a figure shows, empty without a series.
CString SeriesName(const CDrawTechKLine* figure) {
    const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
    return series != nullptr ? series->m_ref.formulaName : CString();
}

// True when at least one of the bits is set; a null figure or one without a series holds none.
bool HoldsSeriesFlag(const CDrawTechKLine* figure, DWORD bits) {
    const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
    return series != nullptr && (series->GetSignalFlags() & bits) != 0;
}

const CExpression* FormulaOf(const CDrawTechKLine* figure) {
    const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
    return series != nullptr ? series->GetExpression() : nullptr;
}

// The kind bit of a formula drawn over the main chart (2, 4 or 8), 0 for
// others.
int OverlayKindOf(const CExpression& formula) {
    const int kind = formula.GetKind();
    return kind == CDrawTechKLine::kSelectionKind || kind == CDrawTechKLine::kTradingSystemKind ||
                   kind == CDrawTechKLine::kColourBarKind
               ? kind
               : 0;
}

}  // namespace

bool KLineIndicatorPanes::RunCommand(UINT id) {
    switch (id) {
    case kCommandDeleteIndications: DeleteIndications(); return true;
    case kCommandToggleIndications: ToggleMainPaneIndications(); return true;
    default: break;
    }
    // Both ends of the range belong to it, which gives 30 ids for the common indicators.
    if (id < kFirstCommonIndicator || id > kLastCommonIndicator) return false;
    DropCommonIndicator(id);
    return true;
}

void KLineIndicatorPanes::DeleteIndications() {
    // The ids are gathered first and the figures deleted afterwards, so that nothing is deleted
    // while the figures are being walked.
    std::vector<DWORD> ids;
    for (CDrawTechKLine* figure : m_region.KLineFigures()) {
        if (HoldsSeriesFlag(figure, kSeriesSignals)) ids.push_back(figure->GetId());
    }
    for (DWORD id : ids) m_region.DeleteFigure(id, 0);
    m_region.DeleteFigure(CCutTechAnalysis::kSelectedSeriesFigure, 0);
}

void KLineIndicatorPanes::ToggleMainPaneIndications() {
    // One visible indication is enough to count as shown. With three indications of which one is
    // visible, the first call hides all three and the next shows all three.
    const bool shown = MainPaneIndications() == Indications::kShown;
    for (CDrawTechKLine* figure : MainPaneIndicationFigures()) figure->Show(shown ? FALSE : TRUE, nullptr);
    m_region.RepaintRegion(m_region.m_pView);
}

bool KLineIndicatorPanes::HasSignalFigures() const {
    return std::ranges::any_of(m_region.KLineFigures(), [](const CDrawTechKLine* figure) {
        return HoldsSeriesFlag(figure, kSeriesSignals);
    });
}

KLineIndicatorPanes::Indications KLineIndicatorPanes::MainPaneIndications() const {
    const std::vector<CDrawTechKLine*> indications = MainPaneIndicationFigures();
    if (indications.empty()) return Indications::kNone;
    const bool shown = std::ranges::any_of(indications, [](CDrawTechKLine* figure) { return figure->IsVisible(); });
    return shown ? Indications::kShown : Indications::kHidden;
}

std::vector<CDrawTechKLine*> KLineIndicatorPanes::MainPaneIndicationFigures() const {
    std::vector<CDrawTechKLine*> indications;
    // The bars' own series is a technical formula as well; it is no
    // indication and stays shown.
    for (CDrawTechKLine* figure : m_region.MainPaneFigures()) {
        // The flag test fails for a figure without a series, so GetSeries can be used here without
        // a null check of its own.
        if (HoldsSeriesFlag(figure, kSeriesIndication) && !figure->GetSeries()->IsKLine()) {
            indications.push_back(figure);
        }
    }
    return indications;
}

void KLineIndicatorPanes::DropCommonIndicator(UINT id) {
    const std::vector<CValue*>& entries = GetFormulaMap().Order();
    // The menu position is the index into the formula order: id 28830 takes entry 3. The list may
    // be shorter than the menu's range, hence the bound check below.
    const std::size_t index = id - kFirstCommonIndicator;
    if (index >= entries.size() || entries[index] == nullptr) return;
    CExpression* formula = entries[index]->GetExpression();
    if (formula == nullptr) return;
    // The formula takes the same way as one dropped with the mouse, through the region's drop
    // handler.
    RegionDropRecord record;
    record.kind = CCutTechAnalysis::kDropFormulaKind;
    record.data = reinterpret_cast<LPARAM>(formula);
    m_region.OnDropObject(CCutTechAnalysis::kDropFormula, &record);
}

// The result is 1 when a formula was overlaid or replaced, but 0 does not mean that nothing
// happened: removing a figure and opening a new pane answer 0 too.
int KLineIndicatorPanes::DropFormula(int code, CExpression* formula) {
    if (formula == nullptr || m_region.m_pMainFigure == nullptr) return 0;
    const std::vector<CDrawTechKLine*> mainPane = m_region.MainPaneFigures();
    const int overlayKind = OverlayKindOf(*formula);
    const bool overlay = formula->TestFlags(kFormulaOverlay) != 0;
    // A main pane with a single figure has nothing to replace or remove, so the search is left out
    // and the formula goes on to the ordinary drop target.
    if ((overlayKind != 0 || overlay) && mainPane.size() > 1) {
        CDrawTechKLine* target = nullptr;
        for (CDrawTechKLine* figure : mainPane) {
            const CExpression* shown = FormulaOf(figure);
            if (shown == nullptr) continue;
            // Formulas with an overlay kind match any figure of that kind, so the main pane's
            // present one makes way for the new one. Other overlays match just the very same
            // formula object, which leads to removal below.
            if (overlayKind != 0 ? shown->GetKind() == overlayKind : shown == formula) {
                target = figure;
                break;
            }
        }
        if (target != nullptr) {
            // Dropping a formula that is already shown takes it away again. In formula-line mode
            // the saved set is left as it was.
            if (FormulaOf(target) == formula) {
                m_region.DeleteFigure(target->GetId(), 0);
                if (m_region.m_nMode != CCutTechAnalysis::kModeFormulaLine) SaveInitialIndicators();
                return 0;
            }
            return ReplaceFormula(target, formula);
        }
    }
    CDrawTechKLine* target = FindDropTarget(code, *formula);
    // A held Ctrl key forces a new pane even where a target was found.
    if (GetKeyState(VK_CONTROL) < 0 || target == nullptr) {
        AddFormulaPane(formula);
        SaveInitialIndicators();
        return 0;
    }
    // The main figure is not replaced by a dropped formula; the formula is laid over it instead.
    if (code == CCutTechAnalysis::kDropIntoPane || target == m_region.m_pMainFigure) {
        return OverlayFormula(target, formula);
    }
    return ReplaceFormula(target, formula);
}

CDrawTechKLine* KLineIndicatorPanes::FindDropTarget(int code, const CExpression& formula) const {
    // A drop at a title names its target directly. This may be null, in which case DropFormula
    // opens a new pane.
    if (code == CCutTechAnalysis::kDropAtTitle) return m_region.m_pSeriesTarget;
    if (m_region.m_arrGroups.size() == 1 && formula.TestFlags(kFormulaNoTarget) != 0) return nullptr;
    // The pane the user picked (its series selected) first, then a K-line
    // figure besides the main one, else any visible figure.
    CDrawTechKLine* picked = nullptr;
    CDrawTechKLine* target = nullptr;
    CDrawTechKLine* visible = nullptr;
    for (CDrawTechKLine* figure : m_region.KLineFigures()) {
        // The main figure is left out of the search, so a region with no other candidate gives
        // null and the formula gets its own pane.
        if (figure == m_region.m_pMainFigure) continue;
        const CTechAnalysisObj* series = figure->GetSeries();
        if (picked == nullptr && figure->IsSeriesSelected()) picked = figure;
        if (target == nullptr && series != nullptr && series->IsKLine()) target = figure;
        if (visible == nullptr && figure->IsVisible()) visible = figure;
    }
    // The order of preference is the picked figure, then the K-line figure, then the first visible
    // one; each keeps the first match of the walk.
    if (picked != nullptr) target = picked;
    if (target == nullptr) target = visible;
    if (target == nullptr || code == CCutTechAnalysis::kDropIntoPane) return target;
    const CFigureGroup* mainPane = m_region.FindGroupOf(nullptr);
    // Unless the drop was meant for the pane itself, a target inside the main pane is exchanged
    // for the first figure of the last pane, so that the main chart's companions are not replaced
    // by chance.
    if ((target == m_region.m_pMainFigure || (mainPane != nullptr && mainPane->Contains(target->GetId()))) &&
        !m_region.m_arrGroups.empty()) {
        target = m_region.FirstFigureOf(*m_region.m_arrGroups.back());
    }
    return target;
}

// Returns null without a main block or when no figure could be created; SetGroupCount relies on
// that to end its loop.
CDrawTechKLine* KLineIndicatorPanes::AddFormulaPane(CExpression* formula) {
    if (m_region.m_pMainBlock == nullptr) return nullptr;
    CString name;
    name.Format("%s", formula->GetName().GetString());
    CDrawTechKLine* figure = m_region.CreateFigure(name, m_region.m_pMainBlock, 0, TRUE, TRUE, TRUE, formula);
    if (figure == nullptr) return nullptr;
    // The new pane starts at the main figure's first bar so that the panes line up; -1 asks for no
    // scroll.
    FeedNewFigure(figure, m_region.m_pMainFigure != nullptr ? m_region.m_pMainFigure->GetFirstBar() : -1);
    m_region.ReattachToView();
    m_region.Layout(m_region.m_rect, m_region.m_pView, FALSE);
    return figure;
}

int KLineIndicatorPanes::ReplaceFormula(CDrawTechKLine* target, CExpression* formula) {
    // Bars are not swapped for a formula: over a K-line series the request turns into an overlay.
    if (target->GetSeries() != nullptr && target->GetSeries()->IsKLine()) return OverlayFormula(target, formula);
    std::unique_ptr<CTechAnalysisObj> series = CreateSeriesObject(nullptr, FALSE);
    // The new series is filled before the target is touched, so a formula that cannot be taken
    // leaves the figure as it was.
    if (series->SetFormulaFrom(*formula) == 0) return 0;
    return AttachSeriesToFigure(std::move(series), m_region.m_pView, target);
}

int KLineIndicatorPanes::OverlayFormula(CDrawTechKLine* target, CExpression* formula) {
    // A target whose name contains this text takes no overlay, and neither does a region without a
    // main block.
    if (CString(target->GetName()).Find(kNoOverlayTarget) >= 0 || m_region.m_pMainBlock == nullptr) return 0;
    CString name = formula->GetName();
    // The figure is created under the part of the name before the first blank: "AB CD" gives "AB".
    const int blank = name.Find(' ');
    if (blank >= 0) name = name.Left(blank);
    CDrawTechKLine* figure = m_region.CreateFigure(name, m_region.m_pMainBlock, 0, FALSE, TRUE, TRUE, formula);
    if (figure == nullptr) return 0;
    if (const CTechAnalysisObj* series = target->GetSeries(); series != nullptr && series->IsKLine()) {
        // Over bars the overlay must share their scale, so the first of these axis kinds that the
        // target has is copied. If it has none of them, the new painter keeps its own kind.
        for (int kind : {CChartPainter::kEqualRatioAxis, CChartPainter::kLogAxis, CChartPainter::kGoldenAxis,
                         CChartPainter::kQuarterAxis}) {
            if (!target->GetChartPainter()->IsAxisKind(kind)) continue;
            figure->GetChartPainter()->SetAxisKind(kind);
            break;
        }
    }
    CDrawTechKLine* main = m_region.m_pMainFigure;
    // The overlay follows the main figure in hiding value labels; it is never given them here.
    if (main != nullptr && !main->GetChartPainter()->HasFlags(CChartPainter::kValueLabels)) {
        figure->GetChartPainter()->RemoveFlags(CChartPainter::kValueLabels);
    }
    // Scrolled to the target's first bar, so that both figures show the same bars once they share
    // a pane.
    FeedNewFigure(figure, target->GetFirstBar());
    m_region.MoveFigureToGroup(figure->GetId(), target->GetId(), FALSE);
    m_region.ReattachToView();
    // In this mode the bars are themselves built from a formula line, so they are built again
    // after the overlay has joined.
    if (m_region.m_nMode == CCutTechAnalysis::kModeFormulaLine) m_region.BuildBarsFromLine();
    SaveInitialIndicators();
    m_region.RepaintRegion(m_region.m_pView);
    return 1;
}

// FALSE leaves the saved text untouched: without a save record, when the view's mode flags test
// true, or when no figure has a formula name.
BOOL KLineIndicatorPanes::BuildIndicatorSetText() {
    CKxView* view = m_region.m_pView;
    if (m_region.m_pIndicatorSave == nullptr || (view != nullptr && view->TestModeFlags())) return FALSE;
    CString text;
    for (const auto& group : m_region.m_arrGroups) {
        const std::vector<DWORD>& ids = group->GetMemberIds();
        for (std::size_t m = 0; m < ids.size(); ++m) {
            const CString name = SeriesName(m_region.GetFigure(ids[m]));
            if (name.IsEmpty()) continue;
            text += name;
            // Names are parted by commas and panes end with a semicolon: a pane with KLINE and MA
            // followed by one with X gives "KLINE,MA;X;".
            text += m + 1 == ids.size() ? ";" : ",";
        }
    }
    if (text.IsEmpty()) return FALSE;
    m_region.m_pIndicatorSave->text = text;
    return TRUE;
}

int KLineIndicatorPanes::SaveInitialIndicators() {
    if (m_region.m_pIndicatorSave == nullptr) return 0;
    // Copied first, because BuildIndicatorSetText overwrites the text and the main-only case still
    // needs the old one.
    const CString previous = m_region.m_pIndicatorSave->text;
    if (!BuildIndicatorSetText()) return 0;
    if (m_region.m_bMainOnly) {
        // The panes hidden behind the main chart stay in the set.
        const int end = previous.Find(';');
        m_region.m_pIndicatorSave->text += end >= 0 ? previous.Mid(end) : previous;
    }
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return 0;
    app->WriteProfileString(kSetSection, kSetSection, m_region.m_pIndicatorSave->text);
    return 1;
}

int KLineIndicatorPanes::ApplyIndicatorSet(int mode, const std::vector<IndicatorGroupEntry>* list) {
    // An empty list is valid and yields the default main chart; a null list or a missing main
    // block changes nothing.
    if (list == nullptr || m_region.m_pMainBlock == nullptr) return 0;
    // Mode 1, used by RebuildFromList, keeps the names of the overlays on the main chart; other
    // modes forget them.
    if (mode != 1) m_region.m_arrMainOverlayNames.clear();
    m_region.RemoveOverlayFigures();
    m_region.DeleteAllFigures();
    std::vector<IndicatorGroupEntry> groups = *list;
    // The first pane has to be the main chart, compared without regard to case. A list that starts
    // with something else gets a default main pane put in front of it.
    if (groups.empty() || groups.front().first.CompareNoCase(kSetMainChart) != 0) {
        groups.insert(groups.begin(), IndicatorGroupEntry{kSetMainChart, {kSetMovingAverage, kSetNetValue}});
    }
    // This runs after the insertion, so at least the main pane remains in the list.
    std::erase_if(groups, [](const IndicatorGroupEntry& group) { return group.first.IsEmpty(); });
    CDrawTechKLine* last = nullptr;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool lastGroup = g + 1 == groups.size();
        // The last of several panes is created without a splitter, having no pane below it; a lone
        // pane still passes TRUE.
        const BOOL splitter = lastGroup && groups.size() > 1 ? FALSE : TRUE;
        std::vector<CString> names{groups[g].first};
        names.insert(names.end(), groups[g].further.begin(), groups[g].further.end());
        CFigureGroup* pane = nullptr;
        for (std::size_t n = 0; n < names.size(); ++n) {
            DWORD id = 0;
            // Net value has a fixed id wherever it stands in the list. Otherwise the main id goes
            // to figures created while there is no main figure, and later ones pass 0.
            if (names[n] == kSetNetValue) {
                id = CCutTechAnalysis::kNetValueFigureId;
            } else if (m_region.m_pMainFigure == nullptr) {
                id = CCutTechAnalysis::kMainFigureId;
            }
            const BOOL first = n == 0 ? TRUE : FALSE;
            CDrawTechKLine* figure =
                m_region.CreateFigure(names[n], m_region.m_pMainBlock, id, first ? splitter : FALSE, first, FALSE, nullptr);
            if (figure == nullptr) continue;
            last = figure;
            // Set before the figure is fed and before the next name is handled, since the choice
            // of ids above depends on it.
            if (m_region.m_pMainFigure == nullptr) {
                m_region.m_pMainFigure = figure;
                m_region.SetFigureOfBlock(*m_region.m_pMainBlock, figure);
            }
            if (n == 0) {
                // The first name of a group opens a new pane, found at the end of the region's
                // groups; the further names join that pane.
                pane = m_region.m_arrGroups.back().get();
                if (lastGroup) m_region.m_pCurrentFigure = figure;
            } else {
                m_region.JoinGroup(figure, pane);
            }
            FeedNewFigure(figure, -1);
        }
        if (lastGroup && pane != nullptr) m_region.m_pBottomFigure = m_region.FirstFigureOf(*pane);
    }
    if (m_region.m_pMainFigure == nullptr) m_region.m_pMainFigure = last;
    // The last figure created stands in if no bottom figure is known by now, for example when the
    // first name of the last pane gave none.
    if (m_region.m_pBottomFigure == nullptr) m_region.m_pBottomFigure = last;
    m_region.ShowNetValueFigure();
    m_region.TakeLinkState();
    m_region.ReattachToView();
    m_region.Layout(m_region.m_rect, m_region.m_pView, FALSE);
    m_region.GiveFiguresUnits();
    m_region.ApplyZoomLevel(0, m_region.m_pView, TRUE);
    // The main chart is a new figure: titled by the stock, with the stock's
    // drawings on it again.
    m_region.TitleByStock();
    m_region.ReloadUserLines();
    return 1;
}

void KLineIndicatorPanes::FeedNewFigure(CDrawTechKLine* figure, int firstBar) {
    // With no bars yet the figure stays unfed and the region's cursor is not moved.
    if (figure == nullptr || m_region.m_pMainBlock == nullptr || m_region.m_pMainBlock->working.empty()) return;
    const BarsUpdate update{0, 0, KLineBarView(&m_region.m_pMainBlock->working, m_region.m_pMainBlock->GetBarCount())};
    figure->BarsChanged(update, m_region.m_pView, FALSE);
    // The region's cursor goes to the last bar: 200 bars put it at 199. A caller that wants
    // another position has to set it afterwards.
    m_region.m_nCursorBar = update.bars.Count() - 1;
    figure->SetCursorBar(m_region.m_nCursorBar, m_region.m_pView, nullptr);
    // Scrolling comes last, so that the requested first bar is not changed by the cursor step
    // above. Bar 0 is a valid request; negative values skip the scroll.
    if (firstBar >= 0) figure->ScrollTo(m_region.m_pView, firstBar);
}

void KLineIndicatorPanes::SetIndicatorList(const std::vector<CString>& names) {
    CFigureGroup* mainPane = m_region.FindGroupOf(nullptr);
    // Names are added just while the main pane holds fewer than two figures, so a pane that
    // already has indicators is not filled a second time.
    if (m_region.m_pMainFigure != nullptr && mainPane != nullptr && mainPane->GetMemberIds().size() < 2) {
        for (const CString& name : names) {
            if (name.IsEmpty()) continue;
            const CDrawTechKLine* current = m_region.m_pCurrentFigure;
            // The test is for containment: a name found anywhere in the current figure's name
            // counts as shown already.
            if (current != nullptr && CString(current->GetName()).Find(name) >= 0) continue;
            CDrawTechKLine* figure = m_region.CreateFigure(name, m_region.m_pMainBlock, 0, TRUE, TRUE, TRUE, nullptr);
            if (figure == nullptr) continue;
            // The figure starts in a pane of its own and is then moved in beside the main figure.
            m_region.MoveFigureToGroup(figure->GetId(), m_region.m_pMainFigure->GetId(), FALSE);
            FeedNewFigure(figure, m_region.m_pMainFigure->GetFirstBar());
        }
    }
    m_region.Layout(m_region.m_rect, m_region.m_pView, FALSE);
}

int KLineIndicatorPanes::SetGroupCount(int count) {
    if (static_cast<int>(m_region.m_arrGroups.size()) == count) return 1;
    const std::vector<CValue*>& formulas = GetFormulaMap().Order();
    // Each added pane takes a formula from the common list, so a count above the list's length is
    // refused before anything is removed.
    if (count < 0 || static_cast<int>(formulas.size()) < count) return 0;
    m_region.RemoveOverlayFigures();
    // Going backwards keeps the indexes of the panes still to be visited valid. The main chart's
    // pane is passed over, so a count of 0 still leaves it standing.
    for (int g = static_cast<int>(m_region.m_arrGroups.size()) - 1; g >= count && g >= 0; --g) {
        if (m_region.m_arrGroups[static_cast<std::size_t>(g)]->Contains(CCutTechAnalysis::kMainFigureId)) continue;
        // A copy, because deleting the figures changes the pane's own member list.
        const std::vector<DWORD> ids = m_region.m_arrGroups[static_cast<std::size_t>(g)]->GetMemberIds();
        for (DWORD id : ids) m_region.DeleteFigure(id, 0);
    }
    while (static_cast<int>(m_region.m_arrGroups.size()) < count) {
        // With one pane present the next takes formula 0, with two formula 1. The lower limit of 1
        // keeps the subtraction from wrapping round when there are no panes.
        CValue* entry = formulas[std::max<std::size_t>(m_region.m_arrGroups.size(), 1) - 1];
        CExpression* formula = entry != nullptr ? entry->GetExpression() : nullptr;
        // Without this break a formula that opens no pane would repeat the loop for ever, since
        // the number of panes would not grow. The method still answers 1.
        if (formula == nullptr || AddFormulaPane(formula) == nullptr) break;
    }
    m_region.Layout(m_region.m_rect, m_region.m_pView, FALSE);
    return 1;
}

void KLineIndicatorPanes::ApplyMainChartType(const CString& name) {
    CString type = name;
    // An empty name asks for the type kept in the profile; if that is empty too, the main chart
    // stays as it is.
    if (type.IsEmpty()) {
        if (CWinApp* app = AfxGetApp()) type = app->GetProfileString(kSetSection, kSetMainChartKey, "");
    }
    if (!type.IsEmpty()) ApplyMainChartSeries(type, m_region.m_pView);
}

void KLineIndicatorPanes::ApplyMainChartSeries(const CString& name, CKxView* view) {
    CDrawTechKLine* main = m_region.GetFigure(CCutTechAnalysis::kMainFigureId);
    if (main == nullptr) return;
    std::unique_ptr<CTechAnalysisObj> series = CreateSeriesObject(name, TRUE);
    if (series == nullptr) {
        WriteErrorLine(kLogModuleChart, kSetLogSource, kSetLogMainLine, kSetLogAllocation);
        return;
    }
    AttachSeriesToFigure(std::move(series), view, main);
    // Overlaid stocks take the same chart type as the main one. Each needs a series object of its
    // own, because attaching hands over ownership.
    for (CDrawTechKLine* figure : m_region.KLineFigures()) {
        if (!figure->HasStyle(CKxBase::kStyleOverlay)) continue;
        std::unique_ptr<CTechAnalysisObj> overlay = CreateSeriesObject(name, TRUE);
        if (overlay == nullptr) {
            WriteErrorLine(kLogModuleChart, kSetLogSource, kSetLogOverlayLine, kSetLogAllocation);
            continue;
        }
        AttachSeriesToFigure(std::move(overlay), view, figure);
    }
}

int KLineIndicatorPanes::AttachSeriesToFigure(std::unique_ptr<CTechAnalysisObj> series, CKxView* view,
                                              CDrawTechKLine* figure) {
    if (series == nullptr) return 0;
    if (view == nullptr) view = m_region.m_pView;
    series->SetPeriodKey(m_region.m_strPeriodCaption);
    if (series->IsKLine()) {
        if (figure == nullptr) figure = m_region.m_pMainFigure;
        // A new main chart type keeps the texts and style of the series it replaces, copied while
        // that series still exists.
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
            record.kind = CCutTechAnalysis::kDropFormulaKind;
            record.data = reinterpret_cast<LPARAM>(formula);
            m_region.OnDropObject(CCutTechAnalysis::kDropFormula, &record);
        }
        return 1;
    }
    // Asked now, because the series is moved away by the next call and can no longer be read.
    const bool kline = series->IsKLine();
    if (figure->ReplaceSeries(std::move(series), nullptr) == 0) return 0;
    // Another main chart type is still titled by its stock, not "KLINE".
    if (kline) figure->SetFormulaName("");
    m_region.GiveFiguresUnits();
    // The figures' values go to the first bar shown: the cross cursor and
    // the box of its bar go with the repaint, the next move brings them
    // back.
    m_region.m_nCursorBar = -1;
    m_region.PlaceDataBox(FALSE, CRect());
    // Without a main figure the values are shown for bar 0.
    const int first = m_region.m_pMainFigure != nullptr ? m_region.m_pMainFigure->GetFirstBar() : 0;
    for (CDrawTechKLine* each : m_region.KLineFigures()) each->SetCursorBar(first, view, nullptr);
    m_region.m_pCurrentFigure = figure;
    m_region.RepaintRegion(view);
    if (m_region.m_nMode == CCutTechAnalysis::kModeFormulaLine) m_region.BuildBarsFromLine();
    SaveInitialIndicators();
    return 1;
}

// Switches between the full set of panes and the main chart alone, with m_bMainOnly telling which
// of the two is shown now.
void KLineIndicatorPanes::RestoreIndicatorSet() {
    std::vector<IndicatorGroupEntry> saved;
    CKxView* view = m_region.m_pView;
    if (m_region.m_bMainOnly) {
        if (view != nullptr) view->GetIndicatorList(CCutTechAnalysis::kInitialIndicatorsEntry, &saved);
        // When the view gives no saved panes, the default favourite entry supplies the set.
        if (saved.empty()) saved = ParseIndicatorSet(ReadFavoriteEntry(kFavouriteDefault));
        m_region.m_bMainOnly = 0;
        RebuildFromList(saved);
        return;
    }
    // Saved while the flag is still 0, so that the full set of panes is written before the others
    // are dropped and can be brought back by the next call.
    SaveInitialIndicators();
    if (view != nullptr) view->GetIndicatorList(CCutTechAnalysis::kInitialIndicatorsEntry, &saved);
    // Just the first group, the main chart, is kept. An empty list is left empty, and
    // ApplyIndicatorSet then supplies its default main pane.
    if (saved.size() > 1) saved.resize(1);
    m_region.m_bMainOnly = 1;
    RebuildFromList(saved);
}

void KLineIndicatorPanes::RebuildFromList(const std::vector<IndicatorGroupEntry>& list) {
    ApplyIndicatorSet(1, &list);
    // The figures were all created anew, so those of the main block are notified again before the
    // repaint.
    for (const auto& block : m_region.m_arrBlocks) {
        if (block.get() != m_region.m_pMainBlock) continue;
        m_region.NotifyFigures(*block, 0, m_region.m_pView, FALSE);
    }
    m_region.RepaintRegion(m_region.m_pView);
}
