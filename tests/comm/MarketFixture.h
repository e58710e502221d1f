#pragma once
// Market tables built the way an initialisation builds them, for tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/CommServices.h"
#include "tests/support/TestWiring.h"

namespace commtest {

struct StockEntry {
    const char* code;
    const char* name;
    std::int32_t referencePrice = 0;
};

class MarketBuilder {
public:
    explicit MarketBuilder(WORD marketType, std::int32_t tradeDate = 20240105);

    // Appends a described sub-market with its securities; its type is the
    // market type with the sub-market bits set, its first index the
    // position of its first security.
    MarketBuilder& SubMarket(const char* name, int subMarket, const std::vector<StockEntry>& stocks);
    // Changes the last sub-market added.
    MarketBuilder& Periods(std::vector<TradingPeriod> periods, int tradeMinutes);
    MarketBuilder& PriceUnit(int unit);
    MarketBuilder& Decimals(int decimals);

    // Registers the table; records indexed by code, trimmed name and initials.
    CMarketTable* Register();

private:
    SubMarketRecord& Last();

    WORD marketType_;
    MarketImage image_{};
    std::vector<StockEntry> stocks_;
    std::vector<WORD> stockTypes_;
};

// Starts and ends every test with no market tables and no filling of the
// current stock.
class MarketTablesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::WiredEntry<void (*)(CStockInfo*, int)> currentStock_{GetCommServices().fillCurrentStock, nullptr};
};

StockCode MakeCode(WORD marketType, const char* text);

// Writes a file below the program folder (a program path, GBK bytes).
void WriteProgramFile(const CString& path, std::string_view bytes);

}  // namespace commtest
