/*
 * Gathers the request packets that the region needs in its current mode. RequestData numbers,
 * builds and sends a whole list itself, while BuildRequests returns a single packet to its caller.
 * Both use BuildRequestList, which first adds the top table's packets if the selector calls for
 * them and then those of m_nMode through RequestsOfMode. The tables and charts write into the same
 * packet and stock lists, which the callers own.
 */
#include "chart/right/CCutRBottom.h"

#include "chart/core/CKxView.h"
#include "chart/core/ChartModeParams.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/right/CDrawRPriceTable.h"
#include "chart/right/CDrawRTable.h"
#include "chart/right/RightPanelRequests.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "foundation/CPublicData.h"

namespace {

// The selectors under which the top table asks for its quote too.
bool AsksForTopTable(int selector) {
    // The selector comes from the caller and is independent of m_nMode, which is examined
    // separately in RequestsOfMode.
    return selector == CCutRBottom::kModeTopOnly || selector == 40012 || selector == 40021 || selector == 40026 ||
           selector == 40027 || selector == 40029 || selector == 40039;
}

constexpr int kFuturesQuoteOption = 1;
constexpr WORD kFuturesWithQuotes[] = {0x4501, 0x4401};

// An empty string means there is nothing to ask. Dropping it here keeps the emptiness test in
// RequestData meaningful.
void Append(std::vector<std::string>* packets, std::string packet) {
    if (!packet.empty()) packets->push_back(std::move(packet));
}

}  // namespace

void CCutRBottom::RequestData() {
    if (m_pView == nullptr || m_pView->IsSubView()) return;
    RequestList list;
    // The number is taken before building because it is handed to everything that builds a packet,
    // and the list must carry the same one.
    list.requestIndex = NextRequestIndex(1);
    BuildRequestList(list.requestIndex, kModeTopOnly, &list.packets, &list.codes);
    if (list.packets.empty()) return;
    list.flags = kRequestFlags;
    SendRequestPackets(list);
}

std::string CCutRBottom::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    std::vector<std::string> packets;
    BuildRequestList(requestIndex, 0, &packets, stocks);
    // Only the first packet is returned and further ones are dropped, although the stock list
    // keeps whatever was added for them.
    return packets.empty() ? std::string() : std::move(packets.front());
}

void CCutRBottom::BuildRequestList(int requestIndex, int selector, std::vector<std::string>* packets,
                                   std::vector<const CStockInfo*>* stocks) {
    if (AsksForTopTable(selector) && m_pTop != nullptr) m_pTop->AppendRequests(requestIndex, stocks, packets);
    RequestsOfMode(requestIndex, packets, stocks);
}

std::string CCutRBottom::TickRequest(int requestIndex) {
    const CStockInfo* stock = OwnStock();
    if (m_pBottomTable == nullptr || stock == nullptr) return {};
    const DWORD key = m_pBottomTable->GetRequestKey();
    // On this page mode the request covers one whole day, the one the view shows, and the table is
    // given the stock before the request is built.
    if (m_pView != nullptr && m_pView->IsPageMode(2)) {
        m_pBottomTable->SetStocks(stock, 1, m_pView);
        return rpanel::DayTicksRequest(requestIndex, key, stock->code, rpanel::ShownDay(m_pView));
    }
    const int rows = m_pBottomTable->GetRowsPerGroup();
    // Two more ticks than the rows are requested, so 20 rows ask for 22. With a row count of 1 or
    // less, as before a useful layout, the fixed kFewTicks is used instead.
    return rpanel::RecentTicksRequest(requestIndex, key, stock->code, rows <= 1 ? kFewTicks : rows + 2);
}

void CCutRBottom::RequestsOfMode(int requestIndex, std::vector<std::string>* packets,
                                 std::vector<const CStockInfo*>* stocks) {
    const CStockInfo* stock = OwnStock();
    const WORD type = stock != nullptr ? stock->code.marketType : 0;
    // The test for m_pTop is part of this flag, so the branches below may use the top table
    // without checking it again.
    const bool futuresQuotes = GetPublicData()->TestDisplayFlags(kFuturesQuoteOption) != 0 &&
                               std::ranges::find(kFuturesWithQuotes, type) != std::end(kFuturesWithQuotes) &&
                               m_pTop != nullptr;
    switch (m_nMode) {
        case kModeTopOnly:
        case kModeHkTextQuote:
        case kModeHkWarrantText:
        case 40026:
        case 40027:
        case 40029:
        case 40039:
            if (m_pTop != nullptr) m_pTop->AppendRequests(requestIndex, stocks, packets);
            break;
        case kModePosition:
            // The position table asks for nothing (the quote above it does);
            // in a unit of its own, without that quote, the page asks the
            // quote it shows with the table's base request.
            if (m_pTop != nullptr) {
                m_pTop->AppendRequests(requestIndex, stocks, packets);
            } else if (m_pPosition != nullptr) {
                // The qualified call goes straight to the base class and bypasses an override in
                // the position table.
                Append(packets, m_pPosition->CDrawRTable::BuildRequests(requestIndex, stocks));
            }
            break;
        case kModeTicks:
        case kModeTicksOnly:
        case kModeFuturesTicks:
            Append(packets, TickRequest(requestIndex));
            // A Hong Kong stock adds a second packet after the tick request, under the same table
            // key.
            if (MarketClassOf(type) == kMarketClassHongKong && m_pBottomTable != nullptr) {
                Append(packets, StockRequestPacket(kPacketMinutePush, requestIndex, m_pBottomTable->GetRequestKey(),
                                                     stock->code, 1));
            }
            if (futuresQuotes) m_pTop->AppendRequests(requestIndex, stocks, packets);
            break;
        case kModePriceLevels:
            if (m_pPrice != nullptr) Append(packets, m_pPrice->BuildRequests(requestIndex, stocks));
            break;
        case kModeHighLow:
            if (m_pHighLow != nullptr) Append(packets, m_pHighLow->BuildRequests(requestIndex, stocks));
            break;
        case kModeStockTrend:
            if (m_pStockTrend != nullptr) Append(packets, m_pStockTrend->BuildRequests(requestIndex, stocks));
            if (futuresQuotes) m_pTop->AppendRequests(requestIndex, stocks, packets);
            break;
        case kModeIndexTrend:
            if (m_pIndexTrend != nullptr) Append(packets, m_pIndexTrend->BuildRequests(requestIndex, stocks));
            break;
        case 40031:
        case kModeWholePane:
        case 40034: {
            // The pane's own windows build these.
            ChartModeParams params;
            params.request = m_nMode;
            params.stock = OwnStock();
            // The receiver gets the caller's own list and can add packets to it directly; the
            // request number travels in the flag field.
            params.packets = packets;
            params.flag = requestIndex;
            if (m_pView != nullptr) m_pView->OnObjectRequest(m_nMode, &params);
            break;
        }
        default:
            // AsksForHkTable guards the unchecked use of the table, so the two methods must be
            // changed together. A mode that it rejects adds no packet here.
            if (AsksForHkTable(m_nMode)) HkModeTable(m_nMode)->AppendRequests(requestIndex, stocks, packets);
            break;
    }
}
