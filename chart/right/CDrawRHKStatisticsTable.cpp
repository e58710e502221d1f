/*
 * Passes quote and statistics changes on to the derived page's fill methods through Refill, which
 * does nothing unless the panel's stock is shown and the view has main data.
 */
#include "chart/right/CDrawRHKStatisticsTable.h"

#include "comm/PacketTypes.h"

IMPLEMENT_DYNAMIC(CDrawRHKStatisticsTable, CDrawRTable)

std::string CDrawRHKStatisticsTable::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return StockRequest(kPacketHongKongStatistics, requestIndex, stocks);
}

template <class Fill>
void CDrawRHKStatisticsTable::Refill(CKxView* view, Fill fill) {
    if (!ShowsPanelStock() || GetMainData(view) == nullptr) return;
    fill();
    // The cells have been written even when the table is hidden; just the repaint depends on
    // visibility.
    if (IsVisible()) Invalidate(view != nullptr ? view : GetView());
}

void CDrawRHKStatisticsTable::HkQuoteChanged(CKxView* view) {
    Refill(view, [this] { FillQuote(m_pData->GetHkQuote()); });
}

void CDrawRHKStatisticsTable::HkStatisticsChanged(CKxView* view) {
    Refill(view, [this] { FillStatistics(m_pData->GetHkStatistics()); });
}
