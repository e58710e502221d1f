#include "chart/kline/KLineIndicatorPanes.h"

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "formula/CExpression.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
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
    if (id < kFirstCommonIndicator || id > kLastCommonIndicator) return false;
    DropCommonIndicator(id);
    return true;
}

void KLineIndicatorPanes::DeleteIndications() {
    std::vector<DWORD> ids;
    for (CDrawTechKLine* figure : m_region.KLineFigures()) {
        if (HoldsSeriesFlag(figure, kSeriesSignals)) ids.push_back(figure->GetId());
    }
    for (DWORD id : ids) m_region.DeleteFigure(id, 0);
    m_region.DeleteFigure(CCutTechAnalysis::kSelectedSeriesFigure, 0);
}

void KLineIndicatorPanes::ToggleMainPaneIndications() {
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
        if (HoldsSeriesFlag(figure, kSeriesIndication) && !figure->GetSeries()->IsKLine()) {
            indications.push_back(figure);
        }
    }
    return indications;
}

void KLineIndicatorPanes::DropCommonIndicator(UINT id) {
    const std::vector<CValue*>& entries = GetFormulaMap().Order();
    const std::size_t index = id - kFirstCommonIndicator;
    if (index >= entries.size() || entries[index] == nullptr) return;
    CExpression* formula = entries[index]->GetExpression();
    if (formula == nullptr) return;
    RegionDropRecord record;
    record.kind = CCutTechAnalysis::kDropFormulaKind;
    record.data = reinterpret_cast<LPARAM>(formula);
    m_region.OnDropObject(CCutTechAnalysis::kDropFormula, &record);
}

int KLineIndicatorPanes::DropFormula(int code, CExpression* formula) {
    if (formula == nullptr || m_region.m_pMainFigure == nullptr) return 0;
    const std::vector<CDrawTechKLine*> mainPane = m_region.MainPaneFigures();
    const int overlayKind = OverlayKindOf(*formula);
    const bool overlay = formula->TestFlags(kFormulaOverlay) != 0;
    if ((overlayKind != 0 || overlay) && mainPane.size() > 1) {
        CDrawTechKLine* target = nullptr;
        for (CDrawTechKLine* figure : mainPane) {
            const CExpression* shown = FormulaOf(figure);
            if (shown == nullptr) continue;
            if (overlayKind != 0 ? shown->GetKind() == overlayKind : shown == formula) {
                target = figure;
                break;
            }
        }
        if (target != nullptr) {
            if (FormulaOf(target) == formula) {
                m_region.DeleteFigure(target->GetId(), 0);
                if (m_region.m_nMode != CCutTechAnalysis::kModeFormulaLine) m_region.SaveInitialIndicators();
                return 0;
            }
            return ReplaceFormula(target, formula);
        }
    }
    CDrawTechKLine* target = FindDropTarget(code, *formula);
    if (GetKeyState(VK_CONTROL) < 0 || target == nullptr) {
        AddFormulaPane(formula);
        m_region.SaveInitialIndicators();
        return 0;
    }
    if (code == CCutTechAnalysis::kDropIntoPane || target == m_region.m_pMainFigure) {
        return OverlayFormula(target, formula);
    }
    return ReplaceFormula(target, formula);
}

CDrawTechKLine* KLineIndicatorPanes::FindDropTarget(int code, const CExpression& formula) const {
    if (code == CCutTechAnalysis::kDropAtTitle) return m_region.m_pSeriesTarget;
    if (m_region.m_arrGroups.size() == 1 && formula.TestFlags(kFormulaNoTarget) != 0) return nullptr;
    // The pane the user picked (its series selected) first, then a K-line
    // figure besides the main one, else any visible figure.
    CDrawTechKLine* picked = nullptr;
    CDrawTechKLine* target = nullptr;
    CDrawTechKLine* visible = nullptr;
    for (CDrawTechKLine* figure : m_region.KLineFigures()) {
        if (figure == m_region.m_pMainFigure) continue;
        const CTechAnalysisObj* series = figure->GetSeries();
        if (picked == nullptr && figure->IsSeriesSelected()) picked = figure;
        if (target == nullptr && series != nullptr && series->IsKLine()) target = figure;
        if (visible == nullptr && figure->IsVisible()) visible = figure;
    }
    if (picked != nullptr) target = picked;
    if (target == nullptr) target = visible;
    if (target == nullptr || code == CCutTechAnalysis::kDropIntoPane) return target;
    const CFigureGroup* mainPane = m_region.FindGroupOf(nullptr);
    if ((target == m_region.m_pMainFigure || (mainPane != nullptr && mainPane->Contains(target->GetId()))) &&
        !m_region.m_arrGroups.empty()) {
        target = m_region.FirstFigureOf(*m_region.m_arrGroups.back());
    }
    return target;
}

CDrawTechKLine* KLineIndicatorPanes::AddFormulaPane(CExpression* formula) {
    if (m_region.m_pMainBlock == nullptr) return nullptr;
    CString name;
    name.Format("%s", formula->GetName().GetString());
    CDrawTechKLine* figure = m_region.CreateFigure(name, m_region.m_pMainBlock, 0, TRUE, TRUE, TRUE, formula);
    if (figure == nullptr) return nullptr;
    m_region.FeedNewFigure(figure, m_region.m_pMainFigure != nullptr ? m_region.m_pMainFigure->GetFirstBar() : -1);
    m_region.ReattachToView();
    m_region.Layout(m_region.m_rect, m_region.m_pView, FALSE);
    return figure;
}

int KLineIndicatorPanes::ReplaceFormula(CDrawTechKLine* target, CExpression* formula) {
    if (target->GetSeries() != nullptr && target->GetSeries()->IsKLine()) return OverlayFormula(target, formula);
    std::unique_ptr<CTechAnalysisObj> series = CreateSeriesObject(nullptr, FALSE);
    if (series->SetFormulaFrom(*formula) == 0) return 0;
    return m_region.AttachSeriesToFigure(std::move(series), m_region.m_pView, target);
}

int KLineIndicatorPanes::OverlayFormula(CDrawTechKLine* target, CExpression* formula) {
    if (CString(target->GetName()).Find(kNoOverlayTarget) >= 0 || m_region.m_pMainBlock == nullptr) return 0;
    CString name = formula->GetName();
    const int blank = name.Find(' ');
    if (blank >= 0) name = name.Left(blank);
    CDrawTechKLine* figure = m_region.CreateFigure(name, m_region.m_pMainBlock, 0, FALSE, TRUE, TRUE, formula);
    if (figure == nullptr) return 0;
    if (const CTechAnalysisObj* series = target->GetSeries(); series != nullptr && series->IsKLine()) {
        for (int kind : {CChartPainter::kEqualRatioAxis, CChartPainter::kLogAxis, CChartPainter::kGoldenAxis,
                         CChartPainter::kQuarterAxis}) {
            if (!target->GetChartPainter()->IsAxisKind(kind)) continue;
            figure->GetChartPainter()->SetAxisKind(kind);
            break;
        }
    }
    CDrawTechKLine* main = m_region.m_pMainFigure;
    if (main != nullptr && !main->GetChartPainter()->HasFlags(CCutTechAnalysis::kPainterOwnScale)) {
        figure->GetChartPainter()->RemoveFlags(CCutTechAnalysis::kPainterOwnScale);
    }
    m_region.FeedNewFigure(figure, target->GetFirstBar());
    m_region.MoveFigureToGroup(figure->GetId(), target->GetId(), FALSE);
    m_region.ReattachToView();
    if (m_region.m_nMode == CCutTechAnalysis::kModeFormulaLine) m_region.BuildBarsFromLine();
    m_region.SaveInitialIndicators();
    m_region.RepaintRegion(m_region.m_pView);
    return 1;
}
