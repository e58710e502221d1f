#include "chart/right/CDrawRHKStatisticsTable.h"

#include "comm/PacketTypes.h"

IMPLEMENT_DYNAMIC(CDrawRHKStatisticsTable, CDrawRTable)

std::string CDrawRHKStatisticsTable::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return StockRequest(kPacketHongKongStatistics, requestIndex, stocks);
}

void CDrawRHKStatisticsTable::OnCommData(const CommEvent* answer, CKxView* view) {
    if (GetMainData(view) == nullptr) return;
    HkQuote quote;
    HkStatistics statistics;
    if (HkQuote::FromEvent(answer, *this, &quote)) {
        FillQuote(quote);
    } else if (HkStatistics::FromEvent(answer, *this, &statistics)) {
        FillStatistics(statistics);
    } else {
        return;
    }
    if (IsVisible()) Invalidate(view != nullptr ? view : GetView());
}
