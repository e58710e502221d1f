// The index region's requests and the answers and pushes it takes.

#include <utility>

#include "chart/core/CKxView.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/trend/CCutMajorIndexTrend.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoIndexApi.h"
#include "frame/InfoDllLibApi.h"
#include "platform/net/CommEvent.h"

// This form has no list for the information request, so it asks for the intraday data only.
std::string CCutMajorIndexTrend::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return BuildRequests(requestIndex, stocks, nullptr);
}

// Returns the intraday packet, or an empty string without a stock. The packet carries
// m_requestKey, which OnOwnAnswer later compares with the key of the answer.
std::string CCutMajorIndexTrend::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                                               std::vector<std::string>* requests) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return {};
    // Asked for until TakeInfoIndexAnswer sets m_bInfoLoaded, so each request before that asks
    // again.
    if (!m_bInfoLoaded && requests != nullptr && m_pView != nullptr) {
        std::vector<int> sizes;
        m_pView->BuildInfoPathRequest(stock, requestIndex, kInfoPathIntraday, requests, &sizes);
    }
    // A plain pointer goes into the list, so the stock has to stay alive as long as the list is
    // used.
    if (stocks != nullptr) stocks->push_back(stock);
    // The identifier keeps the program's own code; the servers find the
    // index by it.
    return StockRequestPacket(RequestType(), requestIndex, m_requestKey, stock->code, 1);
}

// Virtual, so a derived region can ask for another type; OnOwnAnswer chooses how to read the
// answer by the type that comes back.
WORD CCutMajorIndexTrend::RequestType() const { return IsLeadPage() ? kPacketIndexLead : kPacketIndexMinutes; }

int CCutMajorIndexTrend::RequestData() {
    if (m_pView == nullptr || GetStockInfo() == nullptr) return 0;
    RequestList list;
    // The new index has to be there before the packets are collected, because it is built into
    // each of them; the region and the right-hand panel share it.
    list.requestIndex = NextRequestIndex(1);
    CollectRequests(&list);
    list.flags = 1;
    SendRequestPackets(list);
    return 1;
}

void CCutMajorIndexTrend::CollectRequests(RequestList* list) {
    // BuildRequests appends the information request to the list itself and returns the intraday
    // packet, which is pushed afterwards and so comes second.
    std::string packet = BuildRequests(list->requestIndex, &list->codes, &list->packets);
    if (!packet.empty()) list->packets.push_back(std::move(packet));
    // The page's right-hand panel asks for its data in the same batch.
    CKxDrawObj* panel = m_pView != nullptr ? m_pView->GetRMainManager() : nullptr;
    // The manager can be this region itself, whose requests would then go out twice.
    if (panel == nullptr || panel == this) return;
    std::string more = panel->BuildRequests(list->requestIndex, &list->codes);
    if (!more.empty()) list->packets.push_back(std::move(more));
}

void CCutMajorIndexTrend::OnAnswer(const PacketReader& packet, CKxView* view) {
    // The information index is tried first; what it does not take is sorted by packet type, and
    // types not listed below are ignored.
    if (TakeInfoIndexAnswer(packet)) return;
    switch (packet.Type()) {
    case kPacketCodeList: OnPush(packet, view); break;
    case kPacketIndexMinutes:
    case kPacketIndexIndicatorA:
    case kPacketIndexIndicatorB:
    case kPacketIndexIndicatorC:
    case kPacketIndexLead: OnOwnAnswer(packet, view); break;
    default: break;
    }
}

void CCutMajorIndexTrend::OnInfoAnswer(const PacketReader& packet, CKxView* view) {
    (void)view;
    if (TakeInfoIndexAnswer(packet)) return;
    // The plug-in's dated items mark the minutes as well; they leave the
    // index asked for with the next requests.
    auto groups = std::make_unique<InfoDateGroupList>();
    // The dates are read into a new list, so a packet that cannot be read leaves the present
    // groups and marks in place.
    if (!ReadInfoPluginDates(packet, groups.get())) return;
    ReplaceInfoGroups(std::move(groups));
    MarkPoints();
}

bool CCutMajorIndexTrend::TakeInfoIndexAnswer(const PacketReader& packet) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return false;
    const StockCode code = packet.Code();
    // The answer may carry the code of either the request stock or the region's stock; any other
    // code is turned down before parsing.
    if (!(code == m_requestStock.code) && !(code == stock->code)) return false;
    auto groups = std::make_unique<InfoDateGroupList>();
    std::vector<InfoIndexRecord> records;
    if (!ParseInfoIndexAnswer(kInfoPathIntraday, packet, &records, groups.get())) return false;
    // From here on BuildRequests no longer asks for the index.
    m_bInfoLoaded = TRUE;
    ReplaceInfoGroups(std::move(groups));
    // Marking comes after the replacement, because the points have to take the ids of the new
    // groups.
    MarkPoints();
    return true;
}

void CCutMajorIndexTrend::OnPush(const PacketReader& packet, CKxView* view) {
    // A push only changes minutes that are already there, so those that come before the day's
    // answer are dropped.
    if (m_series.GetFilledCount() <= 0 || m_series.Points() == nullptr) return;
    // The count and option words together count the records.
    if (packet.Get<std::int32_t>(quotelayout::kPushCountAt) <= 0) return;
    PacketReader record(nullptr, 0);
    // A push can hold records of several stocks; without one for this region there is nothing to
    // do.
    if (FindStockRecordVar(packet, &record) < 0) return;
    CCutMajorIndexTrendSeries::PassedValues values;
    int firstChanged = 0;
    const std::int32_t previousClose = StockPreviousClose();
    // When the series does not take the record, the figures are left alone.
    if (!m_series.ApplyPush(record, previousClose, &values, &firstChanged)) return;
    m_nPreviousClose = previousClose;
    // The lead lines are passed on only if the series has an average line, which a lead page may
    // still lack.
    const bool lead = IsLeadPage() && m_series.AverageLine() != nullptr;
    // The figures learn the first changed minute here, whereas a full answer passes 0 for the
    // whole day.
    UpdateFigures(m_series.GetFilledCount(), firstChanged, previousClose, values, lead, view);
}

void CCutMajorIndexTrend::OnOwnAnswer(const PacketReader& packet, CKxView* view) {
    // The stock alone is not enough: the key ties the answer to this region's own requests and
    // keeps out those made under another key for the same stock.
    if (!IsAnswerForStock(packet, GetStockInfo()) || packet.Key() != m_requestKey) return;
    CCutMajorIndexTrendSeries::PassedValues values;
    if (packet.Type() != kPacketIndexLead) {
        const std::int32_t previousClose = StockPreviousClose();
        if (!m_series.ApplyIntradayAnswer(packet, previousClose, &values)) return;
        UpdateFigures(m_series.GetFilledCount(), 0, previousClose, values, false, view);
    } else {
        // The lead answer is measured against the reference price of the request stock, while the
        // minutes and the pushes use StockPreviousClose.
        const std::int32_t previousClose = m_requestStock.referencePrice;
        if (!m_series.ApplyLeadAnswer(packet, previousClose, &values)) return;
        m_nPreviousClose = previousClose;
        UpdateFigures(m_series.GetFilledCount(), 0, previousClose, values, true, view);
    }
}
