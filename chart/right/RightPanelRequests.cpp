#include "chart/right/RightPanelRequests.h"

#include "chart/core/CKxView.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "platform/base/ByteWriter.h"

namespace rpanel {

namespace {

constexpr WORD kWholeDay = 0xFFFF;

void Pad(std::string& packet, std::size_t size) {
    if (packet.size() < size) packet.append(size - packet.size(), '\0');
}

}  // namespace

std::string RecentTicksRequest(int requestIndex, DWORD key, const StockCode& code, int ticks) {
    plat::ByteWriter out;
    out.Bytes(StockRequestPacket(kPacketRecentTicks, requestIndex, key, code, 2));
    out.U16(static_cast<WORD>(ticks));
    std::string packet = out.Take();
    Pad(packet, kRecentTicksSize);
    return packet;
}

std::string DayTicksRequest(int requestIndex, DWORD key, const StockCode& code, std::int32_t date) {
    plat::ByteWriter out;
    out.Bytes(StockRequestPacket(kPacketTickRange, requestIndex, key, code, 3));
    out.U16(kWholeDay);
    out.U16(0);
    out.I32(date);
    std::string packet = out.Take();
    Pad(packet, kDayTicksSize);
    return packet;
}

std::int32_t ShownDay(CKxView* view) {
    const auto* trend = dynamic_cast<const CCutStockTrend*>(view != nullptr ? view->GetCurrentRegion() : nullptr);
    return trend != nullptr ? trend->GetToday().day.date : 0;
}

}  // namespace rpanel
