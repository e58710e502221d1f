// What the user does to a technical-analysis region's panes: the commands
// of its menus (those that put formulas into panes or show indications go
// to its KLineIndicatorPanes, those of its axes and bars to its
// KLineAxisCommands), stocks dropped on it and the double click that
// shows the main chart alone.

#include <algorithm>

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
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr UINT kCommandIntervalStatistics = 28716;
constexpr UINT kCommandDeleteFigure = 28722;
constexpr UINT kCommandEditData = 28729;
constexpr UINT kCommandToggleMainSeries = 28730;
constexpr UINT kCommandQuickFormula = 28735;
constexpr UINT kFirstIgnoredCommand = 29249;
constexpr UINT kLastIgnoredCommand = 29250;

}  // namespace

// The function's static holds one handle shared by all regions. It is returned by reference so
// that OnCommand can store the opened window through it, and ToggleCrossCursor tests the same
// handle. It starts null, and IsWindow is asked before each use because the window may have been
// closed since.
HWND& CCutTechAnalysis::DataEditWindow() {
    static HWND window;
    return window;
}

// A command passes down a fixed chain, and the first taker ends it: the axis commands, the main
// chart types, the indicator panes, the switch below, then the figures and the base class. The
// axis step returns its own answer, which can be 0 for a command it did handle.
int CCutTechAnalysis::OnCommand(UINT id) {
    CKxView* view = m_pView;
    if (int answer = 0; m_axisCommands.RunCommand(id, &answer)) return answer;
    if (ChartTypeNameOf(static_cast<int>(id)) != nullptr && id != CTechAnalysisKLine::kNewPriceChart) {
        return SetMainChartType(id);
    }
    if (m_indicatorPanes.RunCommand(id)) return 1;
    switch (id) {
    case kCommandIntervalStatistics:
        if (view != nullptr) view->OnObjectRequest(static_cast<int>(id), this);
        return 1;
    case kCommandDeleteFigure: {
        // With no current figure the id is kSelectedSeriesFigure. If deleting the current figure
        // answers 0, the selected series is tried instead, and there is no second try when that
        // was already the id used. The indicators are saved in either case.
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
            // The request lives on the stack, so the window handle must be taken out of it here.
            // The next command then finds that window and gives it the focus instead of asking for
            // another.
            DataEditWindow() = request.window;
        }
        return 1;
    }
    case kCommandToggleMainSeries:
        if (CTechAnalysisObj* series = m_pMainFigure != nullptr ? m_pMainFigure->GetSeries() : nullptr) {
            // Any value other than 0 goes to 0, and 0 goes to 1.
            series->SetValue(series->GetValue() == 0 ? 1 : 0);
            if (view != nullptr) view->RepaintObject(m_pMainFigure);
        }
        return 1;
    case kCommandQuickFormula:
        // A hidden figure is not asked. When the current figure answers 0 as well, the region is
        // laid out again and 0 is returned, so the later steps of the chain never see this
        // command.
        if (m_pCurrentFigure != nullptr && m_pCurrentFigure->IsVisible() && m_pCurrentFigure->OnCommand(id) != 0) {
            return 1;
        }
        Layout(m_rect, view, FALSE);
        return 0;
    default: break;
    }
    if (id >= kFirstIgnoredCommand && id <= kLastIgnoredCommand) return 0;
    // Without a current figure the K-line figures under the last mouse point are asked in order
    // until one answers other than 0. A visible current figure has the last word even if it
    // answers 0; the base class is reached when there is none or it is hidden.
    if (m_pCurrentFigure == nullptr) {
        for (CDrawTechKLine* figure : KLineFigures()) {
            if (figure->GetRect().PtInRect(m_ptMouse) && figure->OnCommand(id) != 0) return 1;
        }
    }
    if (m_pCurrentFigure != nullptr && m_pCurrentFigure->IsVisible()) return m_pCurrentFigure->OnCommand(id);
    return CCutBase::OnCommand(id);
}

int CCutTechAnalysis::SetMainChartType(UINT id) {
    m_indicatorPanes.ApplyMainChartSeries(ChartTypeNameOf(static_cast<int>(id)), m_pView);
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
    // The record is a local that is valid during the call below, so OnDropObject must not keep its
    // address.
    record.data = reinterpret_cast<LPARAM>(notice->stock);
    return OnDropObject(static_cast<int>(code), &record);
}

int CCutTechAnalysis::OnDropObject(int code, const RegionDropRecord* record) {
    // This case comes before the null test because a missing record is allowed here and passes a
    // null list on. The save and the reset of m_bMainOnly follow whatever the result was.
    if (code == kDropIndicatorList) {
        const auto* list = record != nullptr ? reinterpret_cast<const std::vector<IndicatorGroupEntry>*>(record->data)
                                             : nullptr;
        const int result = m_indicatorPanes.ApplyIndicatorSet(0, list);
        m_indicatorPanes.SaveInitialIndicators();
        m_bMainOnly = 0;
        return result;
    }
    if (record == nullptr) return 0;
    // The code is tested before the record's kind, so a drop on the main figure goes there even if
    // it carries a stock or a formula.
    if (code == kDropToMainFigure) return m_pMainFigure != nullptr ? m_pMainFigure->OnDragData(code, reinterpret_cast<LPARAM>(record)) : 0;
    if (record->kind == kDropStockKind) {
        const HWND own = m_pView != nullptr ? m_pView->GetSafeHwnd() : HWND();
        // A stock is overlaid on the main figure when its drop comes from this region's own view
        // window; from another window it is refused with 0.
        if (record->window != own) return 0;
        const auto* stock = reinterpret_cast<const CStockInfo*>(record->data);
        return AddOverlayStock(stock, kMainFigureId, "KLINE", FALSE, nullptr);
    }
    if (record->kind != kDropFormulaKind) return 0;
    return m_indicatorPanes.DropFormula(code, reinterpret_cast<CExpression*>(record->data));
}

