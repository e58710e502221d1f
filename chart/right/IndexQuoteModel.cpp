/*
 * Fills an index quote from its body: the inherited ReadPrices takes the common prices, and the
 * counts and pending volumes follow by their field offsets.
 */
#include "chart/right/IndexQuoteModel.h"

#include "comm/PacketReader.h"

IndexQuoteModel IndexQuoteModel::Read(const PacketReader& packet, std::size_t bodyAt) {
    IndexQuoteModel quote;
    quote.ReadPrices(packet, bodyAt);
    quote.advancing = packet.Get<WORD>(bodyAt + offsetof(IndexQuoteBody, advancing));
    quote.declining = packet.Get<WORD>(bodyAt + offsetof(IndexQuoteBody, declining));
    quote.listed = packet.Get<WORD>(bodyAt + offsetof(IndexQuoteBody, listed));
    quote.buyVolume = packet.Get<std::uint32_t>(bodyAt + offsetof(IndexQuoteBody, buyVolume));
    quote.sellVolume = packet.Get<std::uint32_t>(bodyAt + offsetof(IndexQuoteBody, sellVolume));
    // StockCount prefers this value: with listed 900, a 0 here gives 900 and 950 gives 950.
    quote.listedWide = packet.Get<WORD>(bodyAt + offsetof(IndexQuoteBody, members));
    return quote;
}
