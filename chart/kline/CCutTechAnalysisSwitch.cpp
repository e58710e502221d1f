// A technical-analysis region switched to another period or stock: the
// captions of the periods, what a stock switch keeps and clears, the
// overlay of a former overlaid stock, and the page set-up from a saved
// indicator set.

#include <cstdlib>

#include "chart/core/CKxView.h"
#include "chart/core/ChartSetupRecord.h"
#include "chart/core/CostDistribution.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/RequestIndexApi.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr char kSwitchDayCaption[] = "日线";
constexpr char kSwitchMultiDayCaption[] = "多日线";
// The public option of the days of a multi-day bar.
constexpr std::int32_t kSwitchMultiDayOption = 26170;
constexpr int kSwitchMultiDayFallback = 10;

// The caption of the period's bars.
CString PeriodCaption(int period) {
    switch (period) {
    case 1: return "1分钟";
    case 2: return "5分钟";
    case 3: return "15分钟";
    case 4: return "30分钟";
    case 5: return "60分钟";
    case 7: return "周线";
    case 8: return "月线";
    case 10: return "180分";
    case CCutTechAnalysis::kPeriodMulti: break;
    default: return kSwitchDayCaption;
    }
    const OptionItem* option = GetPublicData()->GetOptionByKey(kSwitchMultiDayOption);
    if (option == nullptr) return kSwitchMultiDayCaption;
    const int days = std::atoi(option->value.GetString());
    CString caption;
    caption.Format("%d日线", days >= 1 ? days : kSwitchMultiDayFallback);
    return caption;
}

// A block back to its state before any bar came: bars freed, quote state
// cleared.
void ResetBlock(KLineDataBlock& block) {
    CCutTechAnalysis::FreeBars(block);
    block.state = 0;
    block.previousVolume = 0;
    block.previousAmount = 0.0f;
    block.quoteValues = {};
    block.barStartTime = 0;
    block.liveBarKey = 0;
    block.lastCompleteTime = 0;
}

}  // namespace

void CCutTechAnalysis::SetupFromPage(CKxView* view, const CStockInfo* stock, const ChartPeriodBlock& page,
                                     const std::vector<IndicatorGroupEntry>* list) {
    m_nMode = kModeNormal;
    m_bReverseRate = 0;
    m_nPageByte = page.flag;
    m_dwStyle |= 1;
    m_strPeriodCaption = page.GetCaption();
    m_nPeriod = page.period >= 1 && page.period <= kPeriodMulti ? page.period : kPeriodDay;
    AddBlock(stock != nullptr ? stock->code : StockCode(), 0);
    m_indicatorPanes.ApplyIndicatorSet(0, list);
    SetPeriod(page.period, const_cast<CStockInfo*>(stock), view, FALSE);
}

int CCutTechAnalysis::SetPeriod(int period, CStockInfo* stock, CKxView* view, BOOL force) {
    m_nCursorTimeKey = -1;
    if (m_bForceReload == 0) m_bForceReload = force;
    if (period != -1) {
        // A page without a period of its own (a page list's K-line item)
        // shows days: period 0 asked for no bars.
        if (period < 1 || period > kPeriodCount) period = kPeriodDay;
        m_nPeriod = period;
        if (view != nullptr) view->SetSubCode(static_cast<std::uint16_t>(period));
        // The period's bar kind for the bars before the first request.
        TakePeriodName();
        m_strPeriodCaption = PeriodCaption(period);
        m_nVolumeUnit = 1;
    }
    for (CDrawTechKLine* figure : KLineFigures()) figure->SetSeriesPeriod(m_strPeriodCaption);
    GiveFiguresUnits();
    return SetStock(static_cast<const CStockInfo*>(stock != nullptr ? stock : GetStockInfo()));
}

CStockInfo* CCutTechAnalysis::SetStock(CStockInfo* stock) {
    SetStock(static_cast<const CStockInfo*>(stock));
    return GetStockInfo();
}

int CCutTechAnalysis::SetStock(const CStockInfo* stock) {
    GetCostDistState().valid = 0;
    if (stock == nullptr) return 0;
    CKxView* view = GetView();
    if (m_bForceReload == 0 && GetStockInfo() != nullptr && SameStockRecord(*GetStockInfo(), *stock)) {
        if (view != nullptr) view->SetStock(0, GetStockInfo());
        return 0;
    }
    CKxView::HideHistoryWindow();
    HideHints();
    // The record may be the pending overlay itself, which the overlay frees.
    CStockInfo chosen;
    chosen.Copy(stock);
    ApplyPendingOverlay();
    if (HasOverlays()) OnStockChosen(&chosen);
    SetStockInfo(&chosen);
    if (m_bForceReload != 0) {
        for (const auto& block : m_arrBlocks) ResetBlock(*block);
        m_bForceReload = 0;
    }
    if (m_pMainBlock != nullptr) {
        ResetBlock(*m_pMainBlock);
        m_pMainBlock->stock = chosen.code;
        for (CDrawTechKLine* figure : KLineFigures(m_pMainBlock)) figure->SetDataCount(0);
    }
    m_bRequestsSent = 0;
    m_dataSource.SetDataBuffer(0, nullptr);
    for (CDrawTechKLine* figure : KLineFigures()) figure->SetSelection(0.0f, 0.0f);
    // The new stock's lines come with its first bars.
    if (CDrawTechKLine* main = GetFigure(kMainFigureId)) main->DeleteUserLines();
    if (view != nullptr) {
        view->SetStock(0, GetStockInfo());
        view->SyncRightPaneStock(GetStockInfo());
    }
    if (GetZelMain(view != nullptr ? view->GetMainData() : nullptr) == nullptr) return 0;
    m_nPriceDecimals = static_cast<short>(GetRecordPriceDecimals(&chosen));
    m_nPriceUnit = ::GetPriceUnit(&chosen.code);
    GiveFiguresUnits();
    TitleByStock();
    // The tips told of the stock before.
    m_tipMessage = TipMessage();
    TakeLinkState();
    PlaceDataBox(FALSE, CRect());
    m_nCursorBar = -1;
    m_nPeriodSubKind = 0;
    m_nCursorTimeKey = -1;
    // Shift held keeps the zoom of the stock before.
    if (GetKeyState(VK_SHIFT) >= 0) m_nZoomLevel = -1;
    m_pInfoMines.reset();
    m_pBarMarks.reset();
    m_bInfoArrived = m_bSecondInfoArrived = 0;
    m_periodRequest.localBars = 0;
    m_periodRequest.held = 0;
    m_bHistoryPending = 0;
    ShowNetValueFigure();
    return ApplyZoomLevel(0, view, FALSE);
}

void CCutTechAnalysis::Reload() {
    CKxView* view = GetView();
    if (m_nMode == kModeFormulaLine || GetZelMain(view != nullptr ? view->GetMainData() : nullptr) == nullptr) return;
    if (m_pIndicatorSave != nullptr) {
        m_pIndicatorSave->text.Empty();
        m_pIndicatorSave->value = 0;
    }
    if (GetStockInfo() == nullptr || m_pMainBlock == nullptr) return;
    m_bRequestsSent = 0;
    m_periodRequest.localBars = 0;
    m_periodRequest.held = 0;
    m_bHistoryPending = 0;
    const int extended = m_pMainBlock->requestExtended;
    m_pMainBlock->requestExtended = 0;
    SendRequests(FALSE, NextRequestIndex(1));
    m_pMainBlock->requestExtended = extended;
}

int CCutTechAnalysis::ApplyPendingOverlay() {
    if (m_pPendingOverlay == nullptr || m_pMainBlock == nullptr) return 0;
    // The main block must not look like the overlay's stock while it is added.
    const StockCode main = m_pMainBlock->stock;
    m_pMainBlock->stock = StockCode();
    CStockInfo pending;
    pending.Copy(m_pPendingOverlay.get());
    const int result = AddOverlayStock(&pending, kMainFigureId, "KLINE", FALSE, nullptr);
    m_pPendingOverlay.reset();
    m_pMainBlock->stock = main;
    return result;
}

void CCutTechAnalysis::GiveFiguresUnits() {
    for (CDrawTechKLine* figure : KLineFigures()) {
        const CTechAnalysisObj* series = figure->GetSeries();
        const CString name = series != nullptr ? series->m_ref.formulaName : figure->GetName();
        if (name.Find("VOL") >= 0) {
            figure->SetPeriod(m_nVolumeUnit, 0, FALSE);
        } else {
            figure->SetPeriod(m_nPriceUnit, m_nPriceDecimals, FALSE);
        }
    }
}
