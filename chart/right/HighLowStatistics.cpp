/*
 * Decodes a high-low statistics answer for one stock: wrong types, history requests and other
 * codes are turned away silently, a short record is logged, and the figures are copied last.
 */
#include "chart/right/HighLowStatistics.h"

#include "chart/core/CKxBase.h"
#include <algorithm>
#include <iterator>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"

bool HighLowStatistics::FromAnswer(const PacketReader& packet, const StockCode& code, bool history,
                                   HighLowStatistics* statistics) {
    if (packet.Type() != kPacketHighLowStatistics || history || !CKxBase::IsAnswerForCode(packet, code)) return false;
    if (!packet.Holds(highlowlayout::kRecordAt, sizeof(HighLowRecord))) {
        packet.LogMalformed();
        return false;
    }
    const auto record = packet.Get<HighLowRecord>(highlowlayout::kRecordAt);
    // The caller's object is first written here, so a false return leaves its earlier figures
    // untouched.
    statistics->reference = record.reference;
    std::copy(std::begin(record.values), std::end(record.values), statistics->values);
    return true;
}
