/*
 * Lays the relay packet out front to back, sizing each gap from the next field's offset, so that
 * the password can later be overwritten in place.
 */
#include "comm/RelayPacket.h"

#include <cstring>

#include "comm/PacketTypes.h"
#include "platform/base/ByteWriter.h"

namespace {

constexpr std::size_t kPasswordOffset = 4;
constexpr std::size_t kKindOffset = 18;

}  // namespace

std::string RelayPacket::Build(std::string_view answer, std::int32_t password, WORD kind) {
    plat::ByteWriter packet;
    packet.U16(kPacketRelayAnswer);
    packet.Zeros(kPasswordOffset - sizeof(WORD));
    packet.I32(password);
    // The password ends at 8 and the kind starts at 18, so 10 zero bytes go between.
    packet.Zeros(kKindOffset - kPasswordOffset - sizeof(std::int32_t));
    packet.U16(kind);
    packet.Bytes(answer);
    packet.Zeros(kTrailerBytes);
    return packet.Take();
}

void RelayPacket::SetPassword(std::string& packet, std::int32_t password) {
    if (packet.size() < kPasswordOffset + sizeof password) return;
    std::memcpy(packet.data() + kPasswordOffset, &password, sizeof password);
}
