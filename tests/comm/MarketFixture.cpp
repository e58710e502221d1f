/*
 * Builds and registers market tables for the tests. SubMarket appends a record with working
 * defaults and queues its securities, the setters then adjust the record added last, and Register
 * copies the image into a new table and fills its stock list from the queue. stocks_ and
 * stockTypes_ grow together, so one position serves both and the stock list. The fixture empties
 * the market registry before and after a test.
 */
#include "tests/comm/MarketFixture.h"

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "platform/sys/FileSystem.h"

namespace commtest {

MarketBuilder::MarketBuilder(WORD marketType, std::int32_t tradeDate) : marketType_(marketType) {
    CopyFixedText(image_.header.name, sizeof image_.header.name, "test market");
    image_.header.marketType = marketType;
    image_.header.tradeDate = tradeDate;
}

MarketBuilder& MarketBuilder::SubMarket(const char* name, int subMarket, const std::vector<StockEntry>& stocks) {
    const int index = image_.header.subMarketCount;
    image_.header.subMarketCount = static_cast<std::int16_t>(index + 1);
    SubMarketRecord& record = image_.subMarkets[index];
    CopyFixedText(record.name, sizeof record.name, name);
    CopyFixedText(image_.subMarketNames[index], kSubMarketNameLength, name);
    record.subMarketType = static_cast<WORD>(marketType_ | subMarket);
    record.stockCount = static_cast<std::int16_t>(stocks.size());
    // Read before the securities are appended, so it is the position the first of them will take.
    record.firstIndex = static_cast<std::int16_t>(stocks_.size());
    record.priceUnit = 1000;
    // Matches the two default periods: (690 - 570) + (900 - 780) = 240.
    record.tradeMinutes = 240;
    record.volumeUnit = 100;
    record.tradingPeriods[0] = {570, 690};
    record.tradingPeriods[1] = {780, 900};
    for (const StockEntry& stock : stocks) {
        stocks_.push_back(stock);
        stockTypes_.push_back(record.subMarketType);
    }
    return *this;
}

MarketBuilder& MarketBuilder::Periods(std::vector<TradingPeriod> periods, int tradeMinutes) {
    SubMarketRecord& record = Last();
    for (std::size_t i = 0; i < kTradingPeriodCount; ++i) {
        // Unused slots are zeroed, or a single period would leave the default afternoon of 780 to
        // 900 behind it.
        record.tradingPeriods[i] = i < periods.size() ? periods[i] : TradingPeriod{0, 0};
    }
    record.tradeMinutes = static_cast<std::int16_t>(tradeMinutes);
    return *this;
}

MarketBuilder& MarketBuilder::PriceUnit(int unit) {
    Last().priceUnit = static_cast<std::int16_t>(unit);
    return *this;
}

MarketBuilder& MarketBuilder::Decimals(int decimals) {
    Last().priceDecimals = static_cast<std::int16_t>(decimals);
    return *this;
}

CMarketTable* MarketBuilder::Register() {
    auto table = std::make_unique<CMarketTable>(marketType_);
    table->marketImage = image_;
    // The list is sized first so that GetStock has records to return; ResizeStocks refuses a size
    // of 0.
    if (!stocks_.empty()) table->ResizeStocks(static_cast<WORD>(stocks_.size()));
    for (std::size_t i = 0; i < stocks_.size(); ++i) {
        CStockInfo* record = table->GetStock(static_cast<int>(i));
        record->code.marketType = stockTypes_[i];
        record->code.SetCode(stocks_[i].code);
        record->SetName(stocks_[i].name);
        record->referencePrice = stocks_[i].referencePrice;
        // The keys are read back from the record, so the indexes follow what it stores rather than
        // the raw entry.
        table->AddStockKeys(record->code.GetCode(), record->GetName(), record->GetInitialsText(),
                            static_cast<int>(i));
    }
    return RegisterMarketTable(std::move(table));
}

// Needs an earlier SubMarket call, since a count of 0 would give index -1.
SubMarketRecord& MarketBuilder::Last() { return image_.subMarkets[image_.header.subMarketCount - 1]; }

void MarketTablesTest::SetUp() { DestroyAllMarketTables(); }

void MarketTablesTest::TearDown() { DestroyAllMarketTables(); }

StockCode MakeCode(WORD marketType, const char* text) {
    StockCode code;
    code.marketType = marketType;
    code.SetCode(text);
    return code;
}

void WriteProgramFile(const CString& path, std::string_view bytes) {
    // A failed ASSERT leaves this helper, not the calling test, which goes on.
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), bytes)) << path.str();
}

}  // namespace commtest
