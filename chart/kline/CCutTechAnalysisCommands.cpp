// What the user does to a technical-analysis region's panes: the commands
// of its menus (those that put formulas into panes or show indications go
// to its KLineIndicatorPanes), stocks dropped on it and the double click
// that shows the main chart alone.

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
constexpr UINT kCommandZoomIn = 30042;
constexpr UINT kCommandZoomOut = 30043;
constexpr UINT kFirstIgnoredCommand = 29249;
constexpr UINT kLastIgnoredCommand = 29250;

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
    if (m_indicatorPanes.RunCommand(id)) return 1;
    switch (id) {
    case kCommandIntervalStatistics:
        if (view != nullptr) view->OnObjectRequest(static_cast<int>(id), this);
        return 1;
    case kCommandDeleteFigure: {
        const DWORD figure = m_pCurrentFigure != nullptr ? m_pCurrentFigure->GetId() : kSelectedSeriesFigure;
        if (DeleteFigure(figure, 0) == 0 && figure != kSelectedSeriesFigure) DeleteFigure(kSelectedSeriesFigure, 0);
        m_indicatorPanes.SaveInitialIndicators();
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
    m_indicatorPanes.ApplyMainChartSeries(ChartTypeNameOf(static_cast<int>(id)), m_pView);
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

std::vector<CDrawTechKLine*> CCutTechAnalysis::MainPaneFigures() const {
    std::vector<CDrawTechKLine*> figures;
    if (const CFigureGroup* pane = FindGroupOf(nullptr)) {
        for (DWORD id : pane->GetMemberIds()) {
            if (CDrawTechKLine* figure = GetFigure(id)) figures.push_back(figure);
        }
    }
    return figures;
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
        const int result = m_indicatorPanes.ApplyIndicatorSet(0, list);
        m_indicatorPanes.SaveInitialIndicators();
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
    return m_indicatorPanes.DropFormula(code, reinterpret_cast<CExpression*>(record->data));
}

