#pragma once
// A Shanghai market of shares, trading 09:30-11:30 and 13:00-15:00 in
// lots of 100 at a price unit of 1000, registered as an initialisation
// registers market tables; for benchmarks that need a stock and no sample.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"

namespace testsupport {

// Registers the market with a share of each code and answers the first
// share's record (keyed by the name given, or by its code when it has
// none; the others by their codes).
inline CStockInfo* RegisterShareMarket(const std::vector<StockCode>& codes, std::int32_t tradeDate,
                                       std::int32_t referencePrice = 0, const char* name = nullptr) {
    auto table = std::make_unique<CMarketTable>(kMarketShanghai);
    table->marketImage.header.marketType = kMarketShanghai;
    table->marketImage.header.tradeDate = tradeDate;
    table->marketImage.header.subMarketCount = 2;
    SubMarketRecord& shares = table->marketImage.subMarkets[1];
    shares.subMarketType = codes.front().marketType;
    shares.stockCount = static_cast<WORD>(codes.size());
    shares.priceUnit = 1000;
    shares.tradeMinutes = 240;
    shares.volumeUnit = 100;
    shares.tradingPeriods[0] = {570, 690};
    shares.tradingPeriods[1] = {780, 900};
    table->ResizeStocks(static_cast<WORD>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        CStockInfo* stock = table->GetStock(static_cast<int>(i));
        stock->code = codes[i];
        stock->referencePrice = referencePrice;
        const bool named = i == 0 && name != nullptr;
        if (named) stock->SetName(name);
        table->AddStockKeys(stock->code.GetCode(), named ? CString(name) : stock->code.GetCode(), "",
                            static_cast<int>(i));
    }
    CStockInfo* first = table->GetStock(0);
    RegisterMarketTable(std::move(table));
    return first;
}

// The market of one share.
inline CStockInfo* RegisterOneShareMarket(const StockCode& code, std::int32_t tradeDate,
                                          std::int32_t referencePrice = 0, const char* name = nullptr) {
    return RegisterShareMarket({code}, tradeDate, referencePrice, name);
}

}  // namespace testsupport
