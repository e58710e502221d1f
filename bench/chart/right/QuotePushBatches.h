#pragma once
// The push batches the right-hand benchmarks feed: quote records of 2000
// shares, the one a panel shows among them, its price differing from
// batch to batch so that every batch changes what it shows.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "platform/base/ByteWriter.h"
#include "platform/net/CommEvent.h"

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

// The 20-byte header of a push of kRecords records.
inline void BatchHeader(plat::ByteWriter& out, WORD type) {
    out.U16(type);
    out.U8(0);
    out.U8(0);
    out.U32(0);
    out.Zeros(8);
    out.I16(kRecords);
    out.U16(0);
}

inline std::string Batch(int variant) {
    plat::ByteWriter out;
    BatchHeader(out, kPacketCodeList);
    for (int i = 0; i < kRecords; ++i) {
        const StockCode code = CodeOf(i);
        const bool stock = i == kStockAt;
        out.Bytes(&code, sizeof code);
        out.U16(static_cast<WORD>(100 + variant));
        out.Zeros(22);
        const std::int32_t last = 10000 + (stock ? variant * 10 : i);
        out.I32(9900);
        out.I32(10300);
        out.I32(9800);
        out.I32(last);
        out.U32(static_cast<std::uint32_t>(100000 + variant * 700));
        const float amount = 1.0e7F + static_cast<float>(variant);
        out.Bytes(&amount, sizeof amount);
        for (int level = 0; level < 5; ++level) out.I32(last - 10 * (level + 1)), out.U32(1000u * (level + 1));
        for (int level = 0; level < 5; ++level) out.I32(last + 10 * (level + 1)), out.U32(900u * (level + 1));
        out.Zeros(8);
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
