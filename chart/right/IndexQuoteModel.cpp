#include "chart/right/IndexQuoteModel.h"

#include "comm/PacketReader.h"

IndexQuoteModel IndexQuoteModel::Read(const PacketReader& packet, std::size_t bodyAt) {
    IndexQuoteModel quote;
    quote.ReadPrices(packet, bodyAt);
    quote.advancing = packet.Get<WORD>(bodyAt + 24);
    quote.declining = packet.Get<WORD>(bodyAt + 26);
    quote.listed = packet.Get<WORD>(bodyAt + 28);
    quote.buyVolume = packet.Get<std::uint32_t>(bodyAt + 32);
    quote.sellVolume = packet.Get<std::uint32_t>(bodyAt + 36);
    quote.listedWide = packet.Get<WORD>(bodyAt + 58);
    return quote;
}
