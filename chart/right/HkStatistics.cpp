/*
 * Decodes the Hong Kong statistics answer: FromAnswer checks type, history, code and length, then
 * Read copies the fields.
 */
#include "chart/right/HkStatistics.h"

#include <algorithm>
#include <iterator>

#include "chart/core/CKxBase.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

// Makes no length check of its own, so a caller other than FromAnswer has to test the packet
// first.
HkStatistics HkStatistics::Read(const PacketReader& packet) {
    const auto record = packet.Get<HongKongStatisticsRecord>(statisticslayout::kRecordAt);
    HkStatistics s;
    s.minutes = record.minutes;
    s.volume = record.volume;
    s.turnover = record.amount;
    s.reference = record.reference;
    s.trades = static_cast<std::int32_t>(record.trades);
    std::copy(std::begin(record.ratios), std::end(record.ratios), s.ratios);
    s.figures = packet.Get<BarFigures>(statisticslayout::kHongKongFiguresAt);
    return s;
}

bool HkStatistics::FromAnswer(const PacketReader& packet, const StockCode& code, bool history,
                               HkStatistics* statistics) {
    if (packet.Type() != kPacketHongKongStatistics || history || !CKxBase::IsAnswerForCode(packet, code)) return false;
    // The test covers the whole answer from byte 0, since Read takes the record and the figures
    // from two separate places.
    if (!packet.Holds(0, statisticslayout::kHongKongSize)) {
        packet.LogMalformed();
        return false;
    }
    *statistics = Read(packet);
    return true;
}
