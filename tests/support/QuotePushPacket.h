#pragma once
// A 0x0A01 push of one stock's 144-byte real-time quote record: the code,
// the minute index of the other block, then the quote body's open, high,
// low, last price, day volume and day amount; or of a record given whole.
// And a share's quote record with its last price alone, as pushes and
// quote answers carry records.

#include <cstdint>
#include <string>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockCode.h"

namespace testsupport {

inline std::string QuoteRecordOf(const StockCode& code, std::int32_t last) {
    StockQuoteBody body{};
    body.last = last;
    PacketWriter record;
    record.Put(QuoteRecordHead{code, {}});
    record.Put(body);
    return record.Take();
}

// Body: the quote body of the code's market (StockQuoteBody,
// FuturesQuoteBody ...).
template <class Body>
std::string QuotePushPacket(const QuoteRecordHead& head, const Body& body, const StockCode& code = StockCode()) {
    RequestHeader header;
    header.type = kPacketCodeList;
    header.code = code;
    PacketWriter out(header);
    out.Put(quotelayout::kPushCountAt, std::int32_t{1});
    out.Put(head);
    out.Put(body);
    return out.Take();
}

inline std::string QuotePushPacket(const StockCode& code, int minute, std::int32_t open, std::int32_t high,
                                   std::int32_t low, std::int32_t last, std::uint32_t volume, float amount) {
    QuoteRecordHead head{};
    head.code = code;
    head.values.minute = static_cast<std::uint16_t>(minute);
    StockQuoteBody body{};
    body.open = open;
    body.high = high;
    body.low = low;
    body.last = last;
    body.volume = volume;
    body.amount = amount;
    return QuotePushPacket(head, body, code);
}

}  // namespace testsupport
