#include "chart/right/QuotePrices.h"

#include "comm/PacketReader.h"

void QuotePrices::ReadPrices(const PacketReader& packet, std::size_t bodyAt) {
    open = packet.Get<std::int32_t>(bodyAt);
    high = packet.Get<std::int32_t>(bodyAt + 4);
    low = packet.Get<std::int32_t>(bodyAt + 8);
    last = packet.Get<std::int32_t>(bodyAt + 12);
    totalVolume = packet.Get<std::uint32_t>(bodyAt + 16);
    amount = packet.Get<float>(bodyAt + 20);
}
