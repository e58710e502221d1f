#include "frame/ChildFrameApi.h"

#include <cstdint>
#include <limits>

#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"

namespace {

constexpr int kHeaderBytes = 20;
constexpr int kUnitBytes = 8;

}  // namespace

std::string BuildTextPacket(const CString& text, BYTE sequence, WORD* totalLength, DWORD value) {
    const int length = text.GetLength();
    const int units = (length + 9 + kUnitBytes - 1) / kUnitBytes;
    const int total = kHeaderBytes + kUnitBytes * units;
    if (totalLength) *totalLength = 0;
    if (total > std::numeric_limits<std::uint16_t>::max()) return {};
    plat::ByteWriter packet;
    packet.U16(kPacketText);
    packet.U8(sequence);
    packet.Zeros(13);
    packet.U16(static_cast<std::uint16_t>(units));
    packet.Zeros(2);
    packet.U32(value);
    packet.U32(static_cast<std::uint32_t>(length));
    packet.FixedString(text.str(), static_cast<std::size_t>(total - 28));
    if (totalLength) *totalLength = static_cast<WORD>(total);
    return packet.Take();
}
