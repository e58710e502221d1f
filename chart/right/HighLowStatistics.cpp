#include "chart/right/HighLowStatistics.h"

#include "chart/core/CKxBase.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

namespace {

// The answer: the reference price, then the seven values.
constexpr std::size_t kReferenceAt = 28;
constexpr std::size_t kValuesAt = 52;

}  // namespace

bool HighLowStatistics::FromAnswer(const PacketReader& packet, const StockCode& code, bool history,
                                   HighLowStatistics* statistics) {
    if (packet.Type() != kPacketHighLowStatistics || history || !CKxBase::IsAnswerForCode(packet, code)) return false;
    if (!packet.Holds(kValuesAt, kValues * sizeof(std::int32_t))) {
        packet.LogMalformed();
        return false;
    }
    statistics->reference = packet.Get<std::int32_t>(kReferenceAt);
    for (int value = 0; value < kValues; ++value) {
        statistics->values[value] = packet.Get<std::int32_t>(kValuesAt + value * sizeof(std::int32_t));
    }
    return true;
}
