#pragma once
// The push batches the right-hand benchmarks feed: quote records of 2000
// shares, the one a panel shows among them, its price differing from
// batch to batch so that every batch changes what it shows.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockCode.h"
#include "platform/net/CommEvent.h"
#include "tests/support/PacketHeaders.h"

namespace rightbench {

inline constexpr int kRecords = 2000;
inline constexpr int kBatches = 1000;
inline constexpr int kVariants = 16;
inline constexpr int kStockAt = kRecords / 2;
inline constexpr WORD kShares = 0x1101;

// The i-th code of a batch: `format` takes the number, e.g. "6%05d".
inline StockCode CodeOf(int i, WORD type = kShares, const char* format = "6%05d") {
    StockCode code;
    code.marketType = type;
    char text[8];
    std::snprintf(text, sizeof text, format, i);
    code.SetCode(text);
    return code;
}

// A push of kRecords records, its header written.
inline PacketWriter BatchWriter(WORD type) {
    return PacketWriter(testsupport::HeaderOf(type, kRecords));
}

inline std::string Batch(int variant) {
    PacketWriter out = BatchWriter(kPacketCodeList);
    for (int i = 0; i < kRecords; ++i) {
        QuoteRecordHead head{};
        head.code = CodeOf(i);
        head.values.minute = static_cast<std::uint16_t>(100 + variant);
        const std::int32_t last = 10000 + (i == kStockAt ? variant * 10 : i);
        StockQuoteBody body{};
        body.open = 9900;
        body.high = 10300;
        body.low = 9800;
        body.last = last;
        body.volume = static_cast<std::uint32_t>(100000 + variant * 700);
        body.amount = 1.0e7F + static_cast<float>(variant);
        for (int level = 0; level < kQuoteLevels; ++level) {
            body.bids[level] = {last - 10 * (level + 1), 1000u * static_cast<std::uint32_t>(level + 1)};
            body.asks[level] = {last + 10 * (level + 1), 900u * static_cast<std::uint32_t>(level + 1)};
        }
        out.Put(head);
        out.Put(body);
    }
    return out.Take();
}

// The batches and their complete-answer events, which point into them.
struct PushBatches {
    PushBatches() {
        for (int i = 0; i < kVariants; ++i) batches.push_back(Batch(i));
        for (const std::string& batch : batches) {
            CommEvent& event = events.emplace_back();
            event.eventCode = CommEvent::kAnswerData;
            event.state = CommEvent::kComplete;
            event.totalLength = static_cast<LONG>(batch.size());
            event.receivedLength = event.totalLength;
            event.packet = reinterpret_cast<const BYTE*>(batch.data());
        }
    }
    const CommEvent& Event(int i) const { return events[static_cast<std::size_t>(i % kVariants)]; }

    std::vector<std::string> batches;
    std::vector<CommEvent> events;
};

}  // namespace rightbench
