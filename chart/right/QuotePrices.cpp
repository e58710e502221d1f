/*
 * Copies each value out of the packet on its own, at a base position plus the member's offset in
 * the layout struct, so a body shorter than the layout still fills the leading members. The caller
 * finds the base position first; nothing here checks the packet's type or code.
 */
#include "chart/right/QuotePrices.h"

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"

// Every market's body but foreign exchange's starts as a share's.
void QuotePrices::ReadPrices(const PacketReader& packet, std::size_t bodyAt) {
    open = packet.Get<std::int32_t>(bodyAt + offsetof(StockQuoteBody, open));
    high = packet.Get<std::int32_t>(bodyAt + offsetof(StockQuoteBody, high));
    low = packet.Get<std::int32_t>(bodyAt + offsetof(StockQuoteBody, low));
    last = packet.Get<std::int32_t>(bodyAt + offsetof(StockQuoteBody, last));
    // Unsigned, unlike the prices: a total above 2147483647 stays positive.
    totalVolume = packet.Get<std::uint32_t>(bodyAt + offsetof(StockQuoteBody, volume));
    amount = packet.Get<float>(bodyAt + offsetof(StockQuoteBody, amount));
}

QuoteHeadValues QuotePrices::ReadHeadValues(const PacketReader& packet, std::size_t valuesAt) {
    using Head = QuoteHeadValues;
    // Starts zeroed, so a member without a read below would be 0 and not indeterminate.
    QuoteHeadValues head{};
    head.minute = packet.Get<std::uint16_t>(valuesAt + offsetof(Head, minute));
    head.second = packet.Get<std::uint8_t>(valuesAt + offsetof(Head, second));
    head.lastVolume = packet.Get<std::uint32_t>(valuesAt + offsetof(Head, lastVolume));
    head.outerVolume = packet.Get<std::uint32_t>(valuesAt + offsetof(Head, outerVolume));
    head.innerVolume = packet.Get<std::uint32_t>(valuesAt + offsetof(Head, innerVolume));
    head.trades = packet.Get<std::uint32_t>(valuesAt + offsetof(Head, trades));
    head.status = packet.Get<std::uint32_t>(valuesAt + offsetof(Head, status));
    return head;
}
