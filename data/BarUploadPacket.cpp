/*
 * Builds and sends bar uploads in steps: the payload from a head and the bar records, the packet
 * from a request header and the padded payload, then the hand-over for sending. An empty payload
 * yields an empty packet, which the sender takes as nothing to send.
 */
#include "data/BarUploadPacket.h"

#include <algorithm>
#include <span>

#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "comm/ServerKinds.h"
#include "frame/CommRequestApi.h"

namespace {

constexpr WORD kWholeCount = 0xFFFF;

}  // namespace

std::string MakeBarUploadPayload(const StockCode& code, WORD dataKind, const KLineArray& bars) {
    // The count is a 16-bit word: the bars sent are the ones it counts.
    const std::size_t count = std::min<std::size_t>(bars.size(), kWholeCount);
    PacketWriter out;
    out.Put(BarUploadHead{{}, static_cast<WORD>(count), dataKind, code});
    out.Records(std::span<const KLineRecord>(bars.data(), count));
    return out.Take();
}

std::string MakeUploadPacket(WORD type, const std::string& payload, WORD option) {
    if (payload.empty()) return std::string();
    RequestHeader header;
    header.type = type;
    // The key carries the payload's length.
    header.key = static_cast<DWORD>(payload.size());
    // In the signed 16-bit field this value is stored as -1.
    header.count = static_cast<std::int16_t>(kWholeCount);
    header.option = static_cast<std::int16_t>(option);
    PacketWriter out(header);
    out.Bytes(payload);
    // Rounds the payload up to whole units: with units of 8, 20 bytes take 24 and 24 stay 24. The
    // key still holds the unpadded length.
    out.PadTo(kPayloadAt + (payload.size() + kRequestUnitSize - 1) / kRequestUnitSize * kRequestUnitSize);
    return out.Take();
}

void SendUploadPacket(WORD type, const std::string& payload, WORD option) {
    const std::string packet = MakeUploadPacket(type, payload, option);
    if (packet.empty()) return;
    SendCommRequest(packet.data(), static_cast<int>(packet.size()), 0, GetMainServerKind());
}
