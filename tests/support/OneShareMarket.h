#pragma once
// A Shanghai market of one share, trading 09:30-11:30 and 13:00-15:00 in
// lots of 100 at a price unit of 1000, registered as an initialisation
// registers market tables; for benchmarks that need a stock and no sample.

#include <cstdint>
#include <memory>
#include <utility>

#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"

namespace testsupport {

// Registers the market and answers its share's record (the code given,
// keyed by its name, or by its code when it has none).
inline CStockInfo* RegisterOneShareMarket(const StockCode& code, std::int32_t tradeDate,
                                          std::int32_t referencePrice = 0, const char* name = nullptr) {
    auto table = std::make_unique<CMarketTable>(kMarketShanghai);
    table->marketImage.header.marketType = kMarketShanghai;
    table->marketImage.header.tradeDate = tradeDate;
    table->marketImage.header.subMarketCount = 2;
    SubMarketRecord& shares = table->marketImage.subMarkets[1];
    shares.subMarketType = code.marketType;
    shares.stockCount = 1;
    shares.priceUnit = 1000;
    shares.tradeMinutes = 240;
    shares.volumeUnit = 100;
    shares.tradingPeriods[0] = {570, 690};
    shares.tradingPeriods[1] = {780, 900};
    table->ResizeStocks(1);
    CStockInfo* stock = table->GetStock(0);
    stock->code = code;
    stock->referencePrice = referencePrice;
    if (name != nullptr) stock->SetName(name);
    table->AddStockKeys(stock->code.GetCode(), name != nullptr ? CString(name) : stock->code.GetCode(), "", 0);
    RegisterMarketTable(std::move(table));
    return stock;
}

}  // namespace testsupport
