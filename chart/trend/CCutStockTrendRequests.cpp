// The intraday region's requests: the one-day minute chart, the day of a
// small panel or of the history window, the days of the multi-day view,
// the tick chart, the series of the sub-figures and the ETF lines. Every
// packet is a stock request (stockrequestlayout, comm/PacketLayouts.h):
// the request header and the stock's code again.

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/PageWord.h"
#include "frame/CommRequestApi.h"

namespace {

// Dispatcher flags.
constexpr UINT kTrendSendPlain = 1;
// Used for a multi-day send without overlays; RequestData sends everything else plain.
constexpr UINT kTrendSendMultiDay = 2;

}  // namespace

// The packet makers below start from this header. Without a stock it carries a default StockCode
// instead of failing, so whether anything may be sent has to be settled by the caller;
// BuildRequest returns early in that case.
PacketWriter CCutStockTrend::RequestWriter(WORD type, BYTE index, DWORD key, std::int16_t count) const {
    const CStockInfo* stock = GetStockInfo();
    return StockRequestWriter(type, index, key, stock ? stock->code : StockCode(), count);
}

std::string CCutStockTrend::MakePacket(WORD type, BYTE index) const {
    return RequestWriter(type, index, m_nRequestKey, 1).Take();
}

// The day field takes two forms: an offset from today (0, -1, -2) for the multi-day view, or a
// date such as 20240305 for the history window. The caller picks the padded size.
std::string CCutStockTrend::MakeDayPacket(WORD type, BYTE index, std::int32_t day, std::size_t size) const {
    PacketWriter packet = RequestWriter(type, index, m_nRequestKey, 2);
    packet.Put(dayrequestlayout::kTrendDayAt, day);
    packet.PadTo(size);
    return packet.Take();
}

std::string CCutStockTrend::MakeLineSetPacket(WORD type, BYTE index, const std::vector<WORD>& items,
                                              int sizedFor) const {
    // Two bytes for each item plus ten, in eights, with one unit added so that the division never
    // cuts an item off. For sizedFor 5 this is 20 / 8 = 2, plus 1, so 3 units. The same number
    // goes into the header and fixes the packet's length below, so both have to come from this one
    // value.
    const int units = ((2 * sizedFor + 10) / 8) + 1;
    PacketWriter packet = RequestWriter(type, index, m_nRequestKey, static_cast<std::int16_t>(units));
    // The count of items really present, which may be lower than sizedFor when the set returns
    // fewer keys than it counts.
    packet.Put(stockrequestlayout::kItemsAt, static_cast<WORD>(items.size()));
    // Whatever the items do not fill stays zero; they always fit.
    packet.Records<WORD>(items);
    packet.PadTo(kPayloadAt + kRequestUnitSize * static_cast<std::size_t>(units));
    return packet.Take();
}

// Besides choosing the packet type this records the choice in m_bSpecialAverage. The flag is
// cleared first, so a change from one of the two index kinds to another stock, or to none, does
// not leave it set.
WORD CCutStockTrend::GetDayRequestType(const CStockInfo* stock) {
    m_bSpecialAverage = 0;
    if (stock == nullptr || !IsIndexCodeType(stock->code.marketType)) return kPacketTrendDay;
    const int kind = GetIndexCodeKind(&stock->code);
    if (kind != pageword::kShanghaiIndexTrend && kind != pageword::kShenzhenIndexTrend) return kPacketTrendDay;
    m_bSpecialAverage = 1;
    return kPacketAverageTrendDay;
}

// Asks only for the days not held yet, so repeated calls do not load the same day twice.
void CCutStockTrend::BuildMultiDayRequests(BYTE index, std::vector<std::string>& packets) {
    const WORD type = GetDayRequestType(GetStockInfo());
    auto dayPacket = [&](std::int32_t offset) {
        packets.push_back(MakeDayPacket(type, index, offset, stockrequestlayout::kTrendDaysSize));
    };
    if (m_bTickFlag) dayPacket(0);
    const int held = static_cast<int>(m_pastDays.size());
    // The blocks held stand for the offsets -1 to -held, so asking goes on behind them: with 2
    // held and 4 wanted, the packets are for -3 and -4. If enough are held, the loop does not run.
    for (int offset = held + 1; offset <= m_nExtraDays; ++offset) dayPacket(-offset);
    // After the view is narrowed the surplus blocks are cut from the end of the list, which keeps
    // its size in step with the offsets asked for above.
    if (held > m_nExtraDays) m_pastDays.resize(static_cast<std::size_t>(m_nExtraDays));
}

// The order of the branches is the priority: the ETF mode wins over the tick style, that over
// several days, and type counts only when none of the special views applies. A null stock is
// replaced by the region's own and handed back through the reference. Additional packets go to the
// list; with a null list they are left out.
std::string CCutStockTrend::BuildRequest(const CStockInfo*& stock, BYTE index, int& size, int type,
                                         std::vector<std::string>* packets) {
    size = 0;
    if (stock == nullptr) stock = GetStockInfo();
    if (stock == nullptr) return {};
    std::string packet;
    if (m_nMode == kModeEtfLines) {
        if (packets != nullptr) {
            std::vector<WORD> params(CTrendLineSet::kParamCount);
            std::vector<std::int16_t> values(CTrendLineSet::kParamCount);
            m_series.lineSetB.GetParams(values.data(), CTrendLineSet::kParamCount);
            // The set gives signed values and the packet holds WORDs; the cast keeps the bits, so
            // -1 travels as 65535.
            std::ranges::transform(values, params.begin(), [](std::int16_t v) { return static_cast<WORD>(v); });
            packets->push_back(MakeLineSetPacket(kPacketEtfLinesB, index, params, CTrendLineSet::kParamCount));
        }
        std::vector<WORD> keys(static_cast<std::size_t>(m_series.lineSetA.GetCount()));
        // Cut to the number GetKeys reports, so unfilled entries are not sent as keys.
        keys.resize(static_cast<std::size_t>(m_series.lineSetA.GetKeys(keys.data(), static_cast<int>(keys.size()))));
        keys.insert(keys.begin(), {CTrendLineSet::kLineVolume, CTrendLineSet::kLinePrice});
        // Sized for every key of the set and the two fixed items.
        packet = MakeLineSetPacket(kPacketEtfLinesA, index, keys, static_cast<int>(m_series.lineSetA.GetCount()) + 2);
    } else if (HasStyle(kStyleTick)) {
        packet = MakePacket(kPacketQuoteTicks, index);
    } else if (ShowsSeveralDays()) {
        if (packets != nullptr) BuildMultiDayRequests(index, *packets);
        // The day packets are already in the list, so an empty string and size 0 do not mean here
        // that nothing is to be sent.
        return {};
    } else if (IsSmallPanel() || HasStyle(kStyleHistory)) {
        // Only the history window proper names a date; a small panel sends 0 even if it has the
        // history style.
        const std::int32_t day = HasStyle(kStyleHistory) && !IsSmallPanel() ? m_today.day.date : 0;
        packet = MakeDayPacket(GetDayRequestType(stock), index, day, dayrequestlayout::kRequestSize);
    } else {
        // A caller can ask for one series alone by its packet type; a type outside these cases
        // takes the full main request.
        switch (type) {
        case kPacketTrendMinutes:
        case kPacketBuySellMinutes:
        case kPacketOpenInterest:
            packet = MakePacket(static_cast<WORD>(type), index);
            break;
        case kPacketOverlayMinutes:
            packet = MakePacket(kPacketOverlayMinutes, index);
            if (m_nMode == kModeOpenInterest && packets != nullptr) {
                packets->push_back(MakePacket(kPacketOpenInterest, index));
            }
            break;
        case kPacketTrendDay:
        case kPacketAverageTrendDay:
            // Nobody asks for these alone: an empty header.
            packet = RequestWriter(0, index, 0, 1).Take();
            break;
        default:
            packet = BuildMainRequest(stock, index, packets);
            break;
        }
    }
    size = static_cast<int>(packet.size());
    return packet;
}

// Returns the minute packet and puts what goes with it into the list: the info path request while
// it is still due, then the packet of the current mode. RequestData appends the returned packet
// after those, so the minutes come last.
std::string CCutStockTrend::BuildMainRequest(const CStockInfo* stock, BYTE index, std::vector<std::string>* packets) {
    CKxView* view = GetView();
    // Asked until the info has arrived, and not in test mode. The sizes are collected because the
    // call wants a place for them; they are not used afterwards.
    if (!m_bInfoReceived && view != nullptr && !view->TestModeFlags() && packets != nullptr) {
        std::vector<int> sizes;
        view->BuildInfoPathRequest(stock, index, pageword::kTrend, packets, &sizes);
    }
    if (m_bBuySellWanted) m_bBuySellAsked = TRUE;
    if (m_bOpenInterestWanted) m_bOpenInterestAsked = TRUE;
    if (m_nMode == kModeBuySellForce) {
        if (packets != nullptr) {
            packets->push_back(MakePacket(kPacketBuySellMinutes, index));
        }
        m_bBuySellAsked = TRUE;
    } else if (m_nMode == kModeOpenInterest) {
        if (packets != nullptr) {
            packets->push_back(MakePacket(kPacketOpenInterest, index));
        }
        m_bOpenInterestAsked = TRUE;
    } else {
        m_bBuySellAsked = FALSE;
        m_bOpenInterestAsked = FALSE;
    }
    return MakePacket(kPacketTrendMinutes, index);
}

// Gives a single packet for a request that somebody else assembles. The null list keeps the
// additional packets out, and several days come back empty; AppendMoreRequests supplies the days.
std::string CCutStockTrend::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    const CStockInfo* stock = nullptr;
    int size = 0;
    std::string packet = BuildRequest(stock, static_cast<BYTE>(requestIndex), size, 0, nullptr);
    // BuildRequest has filled in stock by now; it is listed only if a packet really came back.
    if (stocks != nullptr && stock != nullptr && size > 0) stocks->push_back(stock);
    return packet;
}

// The second half of BuildRequests, for the same request index: the days of the multi-day view,
// then the overlays. Small panels and the tick chart need neither.
void CCutStockTrend::AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                                        std::vector<const CStockInfo*>* stocks) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || packets == nullptr || stocks == nullptr || IsSmallPanel() || HasStyle(kStyleTick)) return;
    const auto index = static_cast<BYTE>(requestIndex);
    if (ShowsSeveralDays()) {
        BuildMultiDayRequests(index, *packets);
        // Today's minutes go on with the pushes.
        stocks->push_back(stock);
    }
    if (!HasStyle(kStyleHistory)) AppendOverlayRequests(index, *packets, *stocks);
}

// Sends the region's own request. One request index covers the whole list, while the packets carry
// it cut to a BYTE.
void CCutStockTrend::RequestData() {
    CKxView* view = GetView();
    const CStockInfo* stock = GetStockInfo();
    if (view == nullptr || stock == nullptr || MainData() == nullptr) return;
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    const BYTE index = static_cast<BYTE>(list.requestIndex);
    list.flags = kTrendSendPlain;
    int size = 0;
    std::string own = BuildRequest(stock, index, size, 0, &list.packets);
    // False for the multi-day view although its packets are in the list, which is why the
    // subscription below does not depend on this alone.
    const bool built = size > 0 && !own.empty();
    if (built) list.packets.push_back(std::move(own));
    // The right-hand panel's request travels in the same list under the same index, and it adds
    // its own codes.
    if (!IsSmallPanel()) {
        if (CKxDrawObj* panel = view->GetRMainManager()) {
            std::string theirs = panel->BuildRequests(index, &list.codes);
            if (!theirs.empty()) list.packets.push_back(std::move(theirs));
        }
    }
    // The region's stock is subscribed for its pushes; a past day has none.
    const bool pastDay = HasStyle(kStyleHistory) && !HasStyle(kStyleTick) && !IsSmallPanel();
    // A small panel subscribes only if it built a packet; the large region does so in any case,
    // which covers the multi-day view.
    if (!pastDay && (built || !IsSmallPanel())) list.codes.push_back(stock);
    // With overlays the list leaves here with the plain flag, so the multi-day flag below is
    // reached only without them.
    if (!m_overlays.empty() && !pastDay && !HasStyle(kStyleTick) && !IsSmallPanel()) {
        AppendOverlayRequests(index, list.packets, list.codes);
        list.flags = kTrendSendPlain;
        SendRequestPackets(list);
        return;
    }
    if (HasStyle(kStyleMultiDay) && !HasStyle(kStyleTick) && !IsSmallPanel() && !pastDay) {
        list.flags = kTrendSendMultiDay;
    }
    SendRequestPackets(list);
}
