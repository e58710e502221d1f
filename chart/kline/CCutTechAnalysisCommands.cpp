// What the user does to a technical-analysis region's panes: the commands
// of its menus, formulas and stocks dropped on it, the double click that
// shows the main chart alone, recompiled formulas, the percent axis and
// the after-hours information marks.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "formula/CExpression.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FavoriteEntryApi.h"
#include "formula/FormulaMarkers.h"
#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr UINT kCommandIntervalStatistics = 28716;
constexpr UINT kCommandDeleteFigure = 28722;
constexpr UINT kCommandEditData = 28729;
constexpr UINT kCommandToggleMainSeries = 28730;
constexpr UINT kCommandOwnScale = 28732;
constexpr UINT kCommandPercentScale = 28733;
constexpr UINT kCommandReverseRate = 28734;
constexpr UINT kCommandQuickFormula = 28735;
constexpr UINT kCommandFlipAxis = 28736;
constexpr UINT kCommandAxisLeft = 28737;
constexpr UINT kCommandAxisRight = 28738;
constexpr UINT kCommandEqualRatio = 28744;
constexpr UINT kCommandQuarter = 28745;
constexpr UINT kCommandLog = 28746;
constexpr UINT kCommandGolden = 28747;
constexpr UINT kCommandDeleteIndications = 28750;
constexpr UINT kCommandToggleIndications = 28751;
constexpr UINT kFirstCommonIndicator = 28827;
constexpr UINT kLastCommonIndicator = 28856;
constexpr UINT kCommandZoomIn = 30042;
constexpr UINT kCommandZoomOut = 30043;
constexpr UINT kFirstIgnoredCommand = 29249;
constexpr UINT kLastIgnoredCommand = 29250;
// Series flags: indications drawn over the main chart, trade signals and
// colour bars.
constexpr DWORD kSeriesIndication = 0x1;
constexpr DWORD kSeriesSignals = 0x4 | 0x8;
// Formula flag of a formula drawn over the figure showing it.
constexpr std::uint32_t kFormulaOverlay = 0x8;
// The formula of a single-pane region that needs no target.
constexpr std::uint32_t kFormulaNoTarget = 0x10;
constexpr char kFavouriteDefault[] = "缺省";
constexpr char kNoOverlayTarget[] = "MIKE";

// The axis kind and own-scale state of an axis command of the main pane.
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

HWND& CCutTechAnalysis::DataEditWindow() {
    static HWND window;
    return window;
}

int CCutTechAnalysis::OnCommand(UINT id) {
    CKxView* view = m_pView;
    if (RunAxisCommand(id)) {
        Layout(m_rect, view, FALSE);
        return 0;
    }
    if (ChartTypeNameOf(static_cast<int>(id)) != nullptr && id != CTechAnalysisKLine::kNewPriceChart) {
        return SetMainChartType(id);
    }
    if (id >= kFirstCommonIndicator && id <= kLastCommonIndicator) return DropCommonIndicator(id);
    switch (id) {
    case kCommandIntervalStatistics:
        if (view != nullptr) view->OnObjectRequest(static_cast<int>(id), this);
        return 1;
    case kCommandDeleteFigure: {
        const DWORD figure = m_pCurrentFigure != nullptr ? m_pCurrentFigure->GetId() : kSelectedSeriesFigure;
        if (DeleteFigure(figure, 0) == 0 && figure != kSelectedSeriesFigure) DeleteFigure(kSelectedSeriesFigure, 0);
        SaveInitialIndicators();
        return 1;
    }
    case kCommandEditData: {
        if (::IsWindow(DataEditWindow())) {
            ::SetFocus(DataEditWindow());
        } else if (view != nullptr) {
            DataEditRequest request;
            request.owner = this;
            view->OnObjectRequest(static_cast<int>(id), &request);
            DataEditWindow() = request.window;
        }
        return 1;
    }
    case kCommandToggleMainSeries:
        if (CTechAnalysisObj* series = m_pMainFigure != nullptr ? m_pMainFigure->GetSeries() : nullptr) {
            series->SetValue(series->GetValue() == 0 ? 1 : 0);
            if (view != nullptr) view->RepaintObject(m_pMainFigure);
        }
        return 1;
    case kCommandQuickFormula:
        if (m_pCurrentFigure != nullptr && m_pCurrentFigure->IsVisible() && m_pCurrentFigure->OnCommand(id) != 0) {
            return 1;
        }
        Layout(m_rect, view, FALSE);
        return 0;
    case kCommandAxisLeft:
    case kCommandAxisRight:
        if (id == kCommandAxisLeft) {
            GetPublicData()->ClearChartFlags(chartflag::kKLineAxisRight, 0);
        } else {
            GetPublicData()->SetChartFlags(chartflag::kKLineAxisRight, 0);
        }
        Layout(m_rect, view, FALSE);
        return 1;
    case kScrollLeftCommand:
    case kScrollRightCommand: return ScrollFigures(id);
    case kMergePlain:
    case kMergeRuns:
        m_nBarMergeMode = static_cast<int>(id);
        for (const auto& block : m_arrBlocks) RecalculateBlocks(block.get(), view, TRUE, nullptr);
        return 1;
    case kCommandDeleteIndications: DeleteIndications(); return 1;
    case kCommandToggleIndications: ToggleMainPaneIndications(); return 1;
    case kCommandZoomIn:
    case kCommandZoomOut:
        OnKeyDown(id == kCommandZoomIn ? VK_UP : VK_DOWN, 1, 0);
        return 1;
    default: break;
    }
    if (id >= kFirstIgnoredCommand && id <= kLastIgnoredCommand) return 0;
    if (m_pCurrentFigure == nullptr) {
        for (CDrawTechKLine* figure : KLineFigures()) {
            if (figure->GetRect().PtInRect(m_ptMouse) && figure->OnCommand(id) != 0) return 1;
        }
    }
    if (m_pCurrentFigure != nullptr && m_pCurrentFigure->IsVisible()) return m_pCurrentFigure->OnCommand(id);
    return CCutBase::OnCommand(id);
}

bool CCutTechAnalysis::RunAxisCommand(UINT id) {
    CFigureGroup* mainPane = FindGroupOf(nullptr);
    const auto setMainAxis = [&](int kind) {
        for (CDrawTechKLine* figure : MainPaneFigures()) figure->GetChartPainter()->SetAxisKind(kind);
    };
    if (id == kCommandOwnScale || id == kCommandPercentScale) {
        setMainAxis(CChartPainter::kLinearAxis);
        for (const auto& group : m_arrGroups) {
            if (!group->GetRect().PtInRect(m_ptMouse)) continue;
            group->ChangeMemberPainterFlags(id == kCommandOwnScale ? 1 : -1, kPainterOwnScale);
        }
        return true;
    }
    for (const AxisCommand& command : kMainAxisCommands) {
        if (command.id != id) continue;
        if (mainPane != nullptr) mainPane->ChangeMemberPainterFlags(1, kPainterOwnScale);
        setMainAxis(command.axisKind);
        return true;
    }
    if (id == kCommandReverseRate) {
        m_bReverseRate = m_bReverseRate != 0 ? 0 : 1;
        if (m_pMainBlock != nullptr) RecalculateBlocks(m_pMainBlock, m_pView, TRUE, nullptr);
        return true;
    }
    if (id == kCommandFlipAxis) {
        for (const auto& group : m_arrGroups) {
            if (group->GetRect().PtInRect(m_ptMouse)) group->ToggleMemberFlag8();
        }
        return true;
    }
    return false;
}

int CCutTechAnalysis::SetMainChartType(UINT id) {
    ApplyMainChartSeries(ChartTypeNameOf(static_cast<int>(id)), m_pView);
    return 1;
}

int CCutTechAnalysis::ScrollFigures(UINT id) {
    if (m_pMainFigure == nullptr) return 0;
    const int quarter = m_pMainFigure->GetShownCount() / 4;
    for (CDrawTechKLine* figure : KLineFigures()) {
        const int first = figure->GetFirstBar();
        const int bar = id == kScrollLeftCommand ? first - quarter : first + figure->GetShownCount() + quarter;
        figure->SetCursorBar(bar, m_pView, nullptr);
    }
    return 1;
}

void CCutTechAnalysis::DeleteIndications() {
    std::vector<DWORD> ids;
    for (CDrawTechKLine* figure : KLineFigures()) {
        if (HoldsSeriesFlag(figure, kSeriesSignals)) ids.push_back(figure->GetId());
    }
    for (DWORD id : ids) DeleteFigure(id, 0);
    DeleteFigure(kSelectedSeriesFigure, 0);
}

void CCutTechAnalysis::ToggleMainPaneIndications() {
    const bool shown = MainPaneIndications() == Indications::kShown;
    for (CDrawTechKLine* figure : MainPaneIndicationFigures()) figure->Show(shown ? FALSE : TRUE, nullptr);
    RepaintRegion(m_pView);
}

bool CCutTechAnalysis::HasSignalFigures() const {
    return std::ranges::any_of(KLineFigures(), [](const CDrawTechKLine* figure) {
        return HoldsSeriesFlag(figure, kSeriesSignals);
    });
}

CCutTechAnalysis::Indications CCutTechAnalysis::MainPaneIndications() const {
    const std::vector<CDrawTechKLine*> indications = MainPaneIndicationFigures();
    if (indications.empty()) return Indications::kNone;
    const bool shown = std::ranges::any_of(indications, [](CDrawTechKLine* figure) { return figure->IsVisible(); });
    return shown ? Indications::kShown : Indications::kHidden;
}

std::vector<CDrawTechKLine*> CCutTechAnalysis::MainPaneIndicationFigures() const {
    std::vector<CDrawTechKLine*> indications;
    // The bars' own series is a technical formula as well; it is no
    // indication and stays shown.
    for (CDrawTechKLine* figure : MainPaneFigures()) {
        if (HoldsSeriesFlag(figure, kSeriesIndication) && !figure->GetSeries()->IsKLine()) indications.push_back(figure);
    }
    return indications;
}

std::vector<CDrawTechKLine*> CCutTechAnalysis::MainPaneFigures() const {
    std::vector<CDrawTechKLine*> figures;
    if (const CFigureGroup* pane = FindGroupOf(nullptr)) {
        for (DWORD id : pane->GetMemberIds()) {
            if (CDrawTechKLine* figure = GetFigure(id)) figures.push_back(figure);
        }
    }
    return figures;
}

int CCutTechAnalysis::DropCommonIndicator(UINT id) {
    const std::vector<CValue*>& entries = GetFormulaMap().Order();
    const std::size_t index = id - kFirstCommonIndicator;
    if (index >= entries.size() || entries[index] == nullptr) return 1;
    CExpression* formula = entries[index]->GetExpression();
    if (formula == nullptr) return 1;
    RegionDropRecord record;
    record.kind = kDropFormulaKind;
    record.data = reinterpret_cast<LPARAM>(formula);
    OnDropObject(kDropFormula, &record);
    return 1;
}

int CCutTechAnalysis::OnDragData(WPARAM kind, LPARAM data) {
    return OnDropObject(static_cast<int>(kind), reinterpret_cast<const RegionDropRecord*>(data));
}

int CCutTechAnalysis::OnViewNotification(WPARAM code, LPARAM data) {
    // The pan mode's notices carry a code, not a record.
    if (code == static_cast<WPARAM>(-1)) return CCutBase::OnViewNotification(code, data);
    const auto* notice = reinterpret_cast<const ViewNoticeRecord*>(data);
    if (notice == nullptr || notice->kind != kDropStockKind) return 0;
    // A notice names the view it came from, a drop record the window.
    RegionDropRecord record;
    record.kind = notice->kind;
    record.window = notice->view != nullptr ? notice->view->m_hWnd : HWND();
    record.data = reinterpret_cast<LPARAM>(notice->stock);
    return OnDropObject(static_cast<int>(code), &record);
}

int CCutTechAnalysis::OnDropObject(int code, const RegionDropRecord* record) {
    if (code == kDropIndicatorList) {
        const auto* list = record != nullptr ? reinterpret_cast<const std::vector<IndicatorGroupEntry>*>(record->data)
                                             : nullptr;
        const int result = ApplyIndicatorSet(0, list);
        SaveInitialIndicators();
        m_bMainOnly = 0;
        return result;
    }
    if (record == nullptr) return 0;
    if (code == kDropToMainFigure) return m_pMainFigure != nullptr ? m_pMainFigure->OnDragData(code, reinterpret_cast<LPARAM>(record)) : 0;
    if (record->kind == kDropStockKind) {
        const HWND own = m_pView != nullptr ? m_pView->GetSafeHwnd() : HWND();
        if (record->window != own) return 0;
        const auto* stock = reinterpret_cast<const CStockInfo*>(record->data);
        return AddOverlayStock(stock, kMainFigureId, "KLINE", FALSE, nullptr);
    }
    if (record->kind != kDropFormulaKind) return 0;
    return DropFormula(code, reinterpret_cast<CExpression*>(record->data));
}

int CCutTechAnalysis::DropFormula(int code, CExpression* formula) {
    if (formula == nullptr || m_pMainFigure == nullptr) return 0;
    const std::vector<CDrawTechKLine*> mainPane = MainPaneFigures();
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
                DeleteFigure(target->GetId(), 0);
                if (m_nMode != kModeFormulaLine) SaveInitialIndicators();
                return 0;
            }
            return ReplaceFormula(target, formula);
        }
    }
    CDrawTechKLine* target = FindDropTarget(code, *formula);
    if (GetKeyState(VK_CONTROL) < 0 || target == nullptr) {
        AddFormulaPane(formula);
        SaveInitialIndicators();
        return 0;
    }
    if (code == kDropIntoPane || target == m_pMainFigure) return OverlayFormula(target, formula);
    return ReplaceFormula(target, formula);
}

CDrawTechKLine* CCutTechAnalysis::FindDropTarget(int code, const CExpression& formula) const {
    if (code == kDropAtTitle) return m_pSeriesTarget;
    if (m_arrGroups.size() == 1 && formula.TestFlags(kFormulaNoTarget) != 0) return nullptr;
    // The pane the user picked (its series selected) first, then a K-line
    // figure besides the main one, else any visible figure.
    CDrawTechKLine* picked = nullptr;
    CDrawTechKLine* target = nullptr;
    CDrawTechKLine* visible = nullptr;
    for (CDrawTechKLine* figure : KLineFigures()) {
        if (figure == m_pMainFigure) continue;
        const CTechAnalysisObj* series = figure->GetSeries();
        if (picked == nullptr && figure->IsSeriesSelected()) picked = figure;
        if (target == nullptr && series != nullptr && series->IsKLine()) target = figure;
        if (visible == nullptr && figure->IsVisible()) visible = figure;
    }
    if (picked != nullptr) target = picked;
    if (target == nullptr) target = visible;
    if (target == nullptr || code == kDropIntoPane) return target;
    const CFigureGroup* mainPane = FindGroupOf(nullptr);
    if ((target == m_pMainFigure || (mainPane != nullptr && mainPane->Contains(target->GetId()))) &&
        !m_arrGroups.empty()) {
        target = FirstFigureOf(*m_arrGroups.back());
    }
    return target;
}

CDrawTechKLine* CCutTechAnalysis::AddFormulaPane(CExpression* formula) {
    if (m_pMainBlock == nullptr) return nullptr;
    CString name;
    name.Format("%s", formula->GetName().GetString());
    CDrawTechKLine* figure = CreateFigure(name, m_pMainBlock, 0, TRUE, TRUE, TRUE, formula);
    if (figure == nullptr) return nullptr;
    FeedNewFigure(figure, m_pMainFigure != nullptr ? m_pMainFigure->GetFirstBar() : -1);
    ReattachToView();
    Layout(m_rect, m_pView, FALSE);
    return figure;
}

int CCutTechAnalysis::ReplaceFormula(CDrawTechKLine* target, CExpression* formula) {
    if (target->GetSeries() != nullptr && target->GetSeries()->IsKLine()) return OverlayFormula(target, formula);
    std::unique_ptr<CTechAnalysisObj> series = CreateSeriesObject(nullptr, FALSE);
    if (series->SetFormulaFrom(*formula) == 0) return 0;
    return AttachSeriesToFigure(std::move(series), m_pView, target);
}

int CCutTechAnalysis::OverlayFormula(CDrawTechKLine* target, CExpression* formula) {
    if (CString(target->GetName()).Find(kNoOverlayTarget) >= 0 || m_pMainBlock == nullptr) return 0;
    CString name = formula->GetName();
    const int blank = name.Find(' ');
    if (blank >= 0) name = name.Left(blank);
    CDrawTechKLine* figure = CreateFigure(name, m_pMainBlock, 0, FALSE, TRUE, TRUE, formula);
    if (figure == nullptr) return 0;
    if (const CTechAnalysisObj* series = target->GetSeries(); series != nullptr && series->IsKLine()) {
        for (int kind : {CChartPainter::kEqualRatioAxis, CChartPainter::kLogAxis, CChartPainter::kGoldenAxis,
                         CChartPainter::kQuarterAxis}) {
            if (!target->GetChartPainter()->IsAxisKind(kind)) continue;
            figure->GetChartPainter()->SetAxisKind(kind);
            break;
        }
    }
    if (m_pMainFigure != nullptr && !m_pMainFigure->GetChartPainter()->HasFlags(kPainterOwnScale)) {
        figure->GetChartPainter()->RemoveFlags(kPainterOwnScale);
    }
    FeedNewFigure(figure, target->GetFirstBar());
    MoveFigureToGroup(figure->GetId(), target->GetId(), FALSE);
    ReattachToView();
    if (m_nMode == kModeFormulaLine) BuildBarsFromLine();
    SaveInitialIndicators();
    RepaintRegion(m_pView);
    return 1;
}

void CCutTechAnalysis::RestoreIndicatorSet() {
    std::vector<IndicatorGroupEntry> saved;
    if (m_bMainOnly) {
        if (m_pView != nullptr) m_pView->GetIndicatorList(kInitialIndicatorsEntry, &saved);
        if (saved.empty()) saved = ParseIndicatorSet(ReadFavoriteEntry(kFavouriteDefault));
        m_bMainOnly = 0;
        RebuildFromList(saved);
        return;
    }
    SaveInitialIndicators();
    if (m_pView != nullptr) m_pView->GetIndicatorList(kInitialIndicatorsEntry, &saved);
    if (saved.size() > 1) saved.resize(1);
    m_bMainOnly = 1;
    RebuildFromList(saved);
}

void CCutTechAnalysis::RebuildFromList(const std::vector<IndicatorGroupEntry>& list) {
    ApplyIndicatorSet(1, &list);
    for (const auto& block : m_arrBlocks) {
        if (block.get() != m_pMainBlock) continue;
        NotifyFigures(*block, 0, m_pView, FALSE);
    }
    RepaintRegion(m_pView);
}
