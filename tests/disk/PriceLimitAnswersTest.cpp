/*
 * Asks the offline provider for a stock's price limits and compares the whole answer packet. Stock
 * limits are worked out from the previous close, with a rate that depends on the stock's board and
 * name, while a futures contract's limits are read from its stored quote. The setup therefore has
 * to register the tables, save them and store that quote before a request is sent.
 */
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "disk/files/MarketRecordFiles.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace price_limit_answers_test {

constexpr WORD kShanghai = 0x1100;
constexpr WORD kShenzhen = 0x1200;
constexpr WORD kFutures = 0x4200;

// Prices in thousandths of a yuan quoted to the hundredth: steps of 10.
void QuoteToTheHundredth(CMarketTable* table) {
    for (SubMarketRecord& record : table->marketImage.subMarkets) record.priceDecimals = 2;
}

class PriceLimitAnswersTest : public ReceivedDataTest {
protected:
    void SetUp() override {
        ReceivedDataTest::SetUp();
        CMarketTable* shanghai = AddMarket(
            kShanghai, {{kShanghai, "1A0001", 3000000}, {0x1101, "600000", 12345}, {0x1101, "600001", 5000}});
        QuoteToTheHundredth(shanghai);
        const StockCode special = Code(0x1101, "600001");
        // AddMarket names a stock after its code, so this name is set afterwards. The 5% case
        // depends on it.
        FindStockByCode(&special, FALSE)->SetName("*ST昱华");
        CMarketTable* shenzhen = AddMarket(kShenzhen, {{0x1206, "300001", 20000}});
        QuoteToTheHundredth(shenzhen);
        CMarketTable* futures = AddMarket(kFutures, {{kFutures, "CU2606", 67000}});
        for (CMarketTable* table : {shanghai, shenzhen, futures}) ASSERT_TRUE(SaveMarketCodeTable(table, FALSE));
        // A contract's quote carries the exchange's limits.
        StoredQuote quote;
        // Values 15 and 16 of the body are the upper and lower limits, and the answer returns them
        // unchanged.
        quote.body[15] = 71000;
        quote.body[16] = 63000;
        ASSERT_TRUE(StoreQuote(Code(kFutures, "CU2606"), quote));
    }
    static std::string Request(const StockCode& code) { return RequestBytes(0x0207, 1, Bytes(code)); }
    static std::string Answer(float up, float down) {
        // An answer repeats the first 16 bytes of the request, then has 12 zero bytes and the two
        // limits as floats, 36 bytes in all.
        return RequestBytes(0x0207, 0).substr(0, 16) + std::string(12, '\0') + Bytes(up) + Bytes(down);
    }
};

TEST_F(PriceLimitAnswersTest, TheLimitsAreTheExchangesWholeStepsAroundThePreviousClose) {
    struct Case {
        StockCode code;
        float up;
        float down;
        const char* why;
    };
    // The limits of 12345 lie 123 steps of 10 on either side of 12340, not of 12345 itself. For
    // 5000 the distance is 5%, or 250, and for 20000 it is 20%, or 4000.
    for (const Case& c : std::vector<Case>{
             {Code(0x1101, "600000"), 13570, 11110, "10% in whole hundredths, half a step rounding up"},
             {Code(0x1101, "600001"), 5250, 4750, "5% under special treatment"},
             {Code(0x1206, "300001"), 24000, 16000, "20% on the growth board"},
             {Code(kShanghai, "1A0001"), 0, 0, "an index has none"},
             {Code(kFutures, "CU2606"), 71000, 63000, "a contract's from its quote"},
         }) {
        EXPECT_TRUE(SameBytes(Ask(Request(c.code)), Answer(c.up, c.down))) << c.why;
    }
}

TEST_F(PriceLimitAnswersTest, AStockNoTableHoldsGetsNoAnswer) {
    // The first code is missing from a table that exists, the second belongs to a market without a
    // table, and the third request promises one code but carries none.
    EXPECT_TRUE(Ask(Request(Code(0x1101, "600009"))).empty());
    EXPECT_TRUE(Ask(Request(Code(0x2100, "00001"))).empty());
    EXPECT_TRUE(Ask(RequestBytes(0x0207, 1)).empty()) << "no code";
}

}  // namespace price_limit_answers_test
}  // namespace disktest
