// What is dropped on the intraday region: a formula lands on the figure
// it belongs to (or on the figure it is given, as the page's stored
// formulas are), and a stock is overlaid. The figures' formulas then
// recalculate on the region's minutes.

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/kline/BarsUpdate.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOpenInterest.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/CDrawTVolumeRatio.h"
#include "comm/CStockInfo.h"
#include "formula/CExpression.h"
#include "formula/CZelMainLink.h"
#include "formula/FormulaDataContext.h"
#include "formula/PublicFormulaObjects.h"

namespace {

// A formula drawn over the prices.
constexpr std::uint32_t kTrendOverlayFormula = 0x8;
// The styles that take no drops.
constexpr DWORD kTrendNoDropStyles = CCutStockTrend::kStyleSmallPanel | CCutStockTrend::kStyleCaptioned |
                                     CCutStockTrend::kStyleMultiDay | CCutStockTrend::kStyleTick;

}  // namespace

int CCutStockTrend::OnDragData(WPARAM kind, LPARAM data) {
    const auto* record = reinterpret_cast<const RegionDropRecord*>(data);
    if (record == nullptr) return 0;
    (void)kind;
    return OnDrop(record->kind, nullptr, record->data);
}

int CCutStockTrend::OnDrop(int code, CDrawTechKLine* figure, LPARAM data) {
    if (HasStyle(kTrendNoDropStyles)) return 0;
    CKxView* view = GetView();
    if (code == kDropStock) {
        const auto* dropped = reinterpret_cast<const CStockInfo*>(data);
        CStockInfo* stock = MainData() != nullptr && dropped != nullptr ? FindStockOrCurrent(&dropped->code, FALSE) : nullptr;
        if (AddOverlay(stock, view) == nullptr) return 0;
        if (view != nullptr) {
            view->GetSelection().clear();
            AttachToView(view, FALSE);
        }
        RequestData();
        return 1;
    }
    const auto* formula = reinterpret_cast<const CExpression*>(data);
    if (formula == nullptr || (code != kDropOnFigure && code != kDropFormula)) return 0;
    if (code == kDropFormula) {
        // Price formulas go over the prices; others to the indicator
        // figure clicked last, else below the volume.
        const bool clickedIndicator = m_pHotFigure != nullptr &&
                                      (m_pHotFigure == m_pVolumeRatio || m_pHotFigure == m_pBuySell ||
                                       m_pHotFigure == m_pOpenInterest);
        figure = formula->TestFlags(kTrendOverlayFormula) != 0 ? static_cast<CDrawTechKLine*>(m_pPrice)
                 : clickedIndicator                           ? dynamic_cast<CDrawTechKLine*>(m_pHotFigure)
                                                              : static_cast<CDrawTechKLine*>(m_pVolume);
    }
    if (figure == nullptr) return 0;
    figure->SetIndicator(formula->GetName(), formula);
    RecalcIndicators(0, m_nReceived, view);
    if (code == kDropFormula) {
        m_nDisplayPage = -1;
        ShowFromStart(0, view);
    }
    return 1;
}

void CCutStockTrend::RecalcIndicators(int first, int count, CKxView* view, WORD type) {
    const FigureList figures = Figures();
    // Most pages carry no formula: their pushes have nothing to recalculate.
    if (std::ranges::none_of(figures, [](const CDrawTechKLine* figure) { return figure->GetSeries() != nullptr; })) {
        return;
    }
    // The formulas read the bars of the current data source.
    UpdateStaleBars();
    CKxDataSource* previous = GetFormulaDataSource();
    SetFormulaDataSource(&m_dataSource);
    const BarsUpdate record{type, first, KLineBarView(&m_bars, count)};
    for (CDrawTechKLine* figure : figures) {
        if (figure->GetSeries() != nullptr) figure->RecalcIndicator({m_nRequestKey, &record, view, 2});
    }
    SetFormulaDataSource(previous);
}

std::vector<CDrawTechKLine*> CCutStockTrend::StoredFigures() const {
    return {m_pPrice, m_pVolume, m_pVolumeRatio, m_pBuySell, m_pOpenInterest};
}

void CCutStockTrend::ApplyStoredFormula(int figure, const CString& name, int kind) {
    const std::vector<CDrawTechKLine*> figures = StoredFigures();
    if (figure < 0 || figure >= static_cast<int>(figures.size())) return;
    // A formula no longer there leaves the figure as it is.
    const CExpression* formula = GetPublicFormulaObjects().FindFormula(name, kind);
    if (formula != nullptr) OnDrop(kDropOnFigure, figures[static_cast<std::size_t>(figure)], reinterpret_cast<LPARAM>(formula));
}
