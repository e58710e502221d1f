#include "data/BarUploadPacket.h"

#include <algorithm>

#include "comm/ServerKinds.h"
#include "frame/CommRequestApi.h"
#include "platform/base/ByteWriter.h"

namespace {

constexpr WORD kWholeCount = 0xFFFF;
constexpr std::size_t kPacketAlign = 8;

}  // namespace

std::string MakeBarUploadPayload(const StockCode& code, WORD dataKind, const KLineArray& bars) {
    plat::ByteWriter out;
    out.U32(0);
    out.U32(0);
    // The count is a 16-bit word: the bars sent are the ones it counts.
    const std::size_t count = std::min<std::size_t>(bars.size(), kWholeCount);
    out.U16(static_cast<WORD>(count));
    out.U16(dataKind);
    out.Bytes(&code, sizeof code);
    out.Bytes(bars.data(), count * sizeof(KLineRecord));
    return out.Take();
}

std::string MakeUploadPacket(WORD type, const std::string& payload, WORD option) {
    if (payload.empty()) return std::string();
    plat::ByteWriter out;
    out.U16(type);
    out.U8(0);
    out.U8(0);
    // The key carries the payload's length.
    out.U32(static_cast<std::uint32_t>(payload.size()));
    out.Zeros(8);
    out.U16(kWholeCount);
    out.U16(option);
    out.Bytes(payload);
    const std::size_t padded = (payload.size() + kPacketAlign - 1) / kPacketAlign * kPacketAlign;
    out.Zeros(padded - payload.size());
    return out.Take();
}

void SendUploadPacket(WORD type, const std::string& payload, WORD option) {
    const std::string packet = MakeUploadPacket(type, payload, option);
    if (packet.empty()) return;
    SendCommRequest(packet.data(), static_cast<int>(packet.size()), 0, GetMainServerKind());
}
