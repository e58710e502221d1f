#include "chart/right/HkStatistics.h"

#include "chart/core/CKxBase.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

namespace {

// The answer ends with the figures, the volatility last.
constexpr std::size_t kStatisticsFiguresAt = 48;
constexpr std::size_t kStatisticsSize = kStatisticsFiguresAt + sizeof(BarFigures);

}  // namespace

HkStatistics HkStatistics::Read(const PacketReader& packet) {
    HkStatistics s;
    s.minutes = packet.Get<std::int32_t>(16);
    s.volume = packet.Get<std::uint32_t>(20);
    s.turnover = packet.Get<float>(24);
    s.reference = packet.Get<std::int32_t>(28);
    s.trades = packet.Get<std::int32_t>(32);
    for (int ratio = 0; ratio < kRatios; ++ratio) s.ratios[ratio] = packet.Get<std::int32_t>(36 + 4 * ratio);
    s.figures = packet.Get<BarFigures>(kStatisticsFiguresAt);
    return s;
}

bool HkStatistics::FromAnswer(const PacketReader& packet, const StockCode& code, bool history,
                               HkStatistics* statistics) {
    if (packet.Type() != kPacketHongKongStatistics || history || !CKxBase::IsAnswerForCode(packet, code)) return false;
    if (!packet.Holds(0, kStatisticsSize)) {
        packet.LogMalformed();
        return false;
    }
    *statistics = Read(packet);
    return true;
}
