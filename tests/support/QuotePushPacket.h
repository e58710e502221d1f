#pragma once
// A 0x0A01 push of one stock's 144-byte real-time quote record: the code,
// the minute index of the other block, then the quote body's open, high,
// low, last price, day volume and day amount.

#include <cstdint>
#include <string>

#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "platform/base/ByteWriter.h"

namespace testsupport {

inline std::string QuotePushPacket(const StockCode& code, int minute, std::int32_t open, std::int32_t high,
                                   std::int32_t low, std::int32_t last, std::uint32_t volume, float amount) {
    plat::ByteWriter out;
    out.U16(kPacketCodeList);
    out.Zeros(6);
    out.Bytes(&code, sizeof code);
    out.I32(1);
    out.Bytes(&code, sizeof code);
    out.U16(static_cast<std::uint16_t>(minute));
    out.Zeros(22);
    out.I32(open);
    out.I32(high);
    out.I32(low);
    out.I32(last);
    out.U32(volume);
    out.F32(amount);
    out.Zeros(88);
    return out.Take();
}

}  // namespace testsupport
