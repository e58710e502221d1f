/*
 * Decodes one 24-byte tick by reading each field at its fixed distance from the given offset, so a
 * walk over consecutive ticks advances by kSize.
 */
#include "comm/TickRecord.h"

#include "comm/PacketReader.h"

TickRecord TickRecord::Read(const PacketReader& packet, std::size_t offset) {
    TickRecord tick;
    tick.minuteIndex = packet.Get<WORD>(offset);
    tick.flag = packet.Get<BYTE>(offset + 2);
    tick.second = packet.Get<BYTE>(offset + 3);
    tick.price = packet.Get<std::int32_t>(offset + 4);
    tick.volume = packet.Get<std::uint32_t>(offset + 8);
    tick.bid = packet.Get<std::int32_t>(offset + 12);
    tick.ask = packet.Get<std::int32_t>(offset + 16);
    tick.extra = packet.Get<std::uint32_t>(offset + 20);
    return tick;
}
