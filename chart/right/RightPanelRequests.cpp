/*
 * Builds two fixed-size tick request packets, each by writing the stock request header with its
 * count, then the fields at their layout offsets, then the padding, and also finds the day a view
 * shows.
 */
#include "chart/right/RightPanelRequests.h"

#include "chart/core/CKxView.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/StockCode.h"

namespace rpanel {

namespace {

constexpr WORD kWholeDay = 0xFFFF;

}  // namespace

std::string RecentTicksRequest(int requestIndex, DWORD key, const StockCode& code, int ticks) {
    PacketWriter out = StockRequestWriter(kPacketRecentTicks, requestIndex, key, code, 2);
    // The field is a WORD, so ticks must stay within 0-65535.
    out.Put(stockrequestlayout::kRecentTicksAt, static_cast<WORD>(ticks));
    out.PadTo(stockrequestlayout::kRecentTicksSize);
    return out.Take();
}

std::string DayTicksRequest(int requestIndex, DWORD key, const StockCode& code, std::int32_t date) {
    PacketWriter out = StockRequestWriter(kPacketTickRange, requestIndex, key, code, 3);
    out.Put(dayrequestlayout::kStartAt, kWholeDay);
    out.Put(dayrequestlayout::kDateAt, date);
    out.PadTo(stockrequestlayout::kDayTicksSize);
    return out.Take();
}

std::int32_t ShownDay(CKxView* view) {
    // A missing view and a region of another kind both give a null pointer here, and both end as
    // 0.
    const auto* trend = dynamic_cast<const CCutStockTrend*>(view != nullptr ? view->GetCurrentRegion() : nullptr);
    return trend != nullptr ? trend->GetToday().day.date : 0;
}

}  // namespace rpanel
