#pragma once
// The quote of a stock-market index as its table shows it: the 80-byte
// index body of a quote record (prices, volume, amount in hundreds, the
// advancing, declining and listed counts and the pending buy and sell
// volumes).

#include <cstddef>
#include <cstdint>

#include "chart/right/QuotePrices.h"
#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

class PacketReader;

struct IndexQuoteModel : QuotePrices {
    static constexpr std::size_t kBodySize = sizeof(IndexQuoteBody);

    WORD advancing = 0;
    WORD declining = 0;
    WORD listed = 0;
    std::uint32_t buyVolume = 0;
    std::uint32_t sellVolume = 0;
    // Stocks in the index, taken instead of listed when not 0.
    WORD listedWide = 0;

    // The body at bodyAt; what lies beyond the packet reads as 0.
    static IndexQuoteModel Read(const PacketReader& packet, std::size_t bodyAt);
    int StockCount() const { return listedWide != 0 ? listedWide : listed; }
};
