#include <cstring>
#include <string>
#include <vector>

#include "disk/files/BarFiles.h"
#include "disk/files/MarketRecordFiles.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace statistics_answers_test {

constexpr WORD kForex = 0x8100;
constexpr WORD kHongKong = 0x2100;
const StockCode kRate = Code(kForex, "USDCNY");
const StockCode kShare = Code(kHongKong, "00263");

// 28 days before the trading day, closes 101 to 128, then the trading
// day's own bar, which the figures leave out.
void SaveBars(const StockCode& code) {
    KLineArray bars;
    for (int day = 1; day <= 28; ++day) bars.push_back(Bar(20240200 + day, 99 + day));
    bars.push_back(Bar(20240315, 900));
    const BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, code);
    ASSERT_TRUE(SaveAfterHoursData(&barQuery, bars.data(), static_cast<int>(bars.size())));
}

// The figures of SaveBars: averages of the last 10, 20 and 28 closes
// (rounded), the last 22 days' high and low, the year's.
std::string BarPrices() {
    std::string prices;
    for (std::int32_t value : {124, 119, 115, 129, 105, 129, 99}) prices += Bytes(value);
    return prices;
}

// A quote at minute 41, last 5030, volume 9000, amount 45000.5 in a
// Hong Kong body (a rate's body holds its bid and ask there).
StoredQuote Quote() {
    StoredQuote quote;
    quote.head[0] = 41;
    quote.body[3] = 5030;
    quote.body[4] = 9000;
    const float amount = 45000.5F;
    std::memcpy(&quote.body[5], &amount, sizeof amount);
    return quote;
}

class StatisticsAnswersTest : public ReceivedDataTest {
protected:
    void SetUp() override {
        ReceivedDataTest::SetUp();
        ASSERT_TRUE(SaveMarketCodeTable(
            AddMarket(kForex, {{kForex, "USDCNY", 71800}, {kForex, "EURUSD", 10900}}, 20240315), FALSE));
        ASSERT_TRUE(SaveMarketCodeTable(
            AddMarket(kHongKong, {{kHongKong, "00263", 5000}, {kHongKong, "00264", 800}}, 20240315), FALSE));
        for (const StockCode& code : {kRate, kShare}) {
            SaveBars(code);
            ASSERT_TRUE(StoreQuote(code, Quote()));
        }
        // Three trades of the day.
        Install(Packet(0x0601, kShare).At(16, std::int16_t{3}).Raw(20, Values(18, 1)));
    }
    static std::string Request(WORD type, const StockCode& code) { return RequestBytes(type, 1, Bytes(code)); }
    static std::string Header(WORD type) { return RequestBytes(type, 0).substr(0, 16); }
};

TEST_F(StatisticsAnswersTest, TheHighLowAnswerCarriesTheFiguresOfTheDaysBeforeTheTradingDay) {
    EXPECT_TRUE(SameBytes(Ask(Request(0x060A, kRate)), Header(0x060A) + Bytes(std::int32_t{1}) + Bytes(kRate) +
                                                          Bytes(std::int32_t{71800}) + std::string(20, '\0') +
                                                          BarPrices()));
}

TEST_F(StatisticsAnswersTest, TheDayFiguresAndHongKongStatisticsJoinTheQuoteTheTradesAndTheBars) {
    const std::string day = Bytes(std::int32_t{9000}) + Bytes(45000.5F);
    EXPECT_TRUE(SameBytes(Ask(Request(0x0606, kShare)), Header(0x0606) + Bytes(std::int32_t{41}) + day +
                                                          Bytes(std::int32_t{5030}) + Bytes(std::int32_t{3}) +
                                                          BarPrices() + std::string(4, '\0')));
    // Minutes elapsed, the day, the previous close, the trades, the ratios
    // (not kept locally) and the figures with the volatility last.
    const std::string statistics = Ask(Request(0x0609, kShare));
    EXPECT_TRUE(SameBytes(statistics.substr(0, 76), Header(0x0609) + Bytes(std::int32_t{42}) + day +
                                                        Bytes(std::int32_t{5000}) + Bytes(std::int32_t{3}) +
                                                        std::string(12, '\0') + BarPrices()));
    ASSERT_EQ(statistics.size(), 80u);
    std::int32_t volatility = 0;
    std::memcpy(&volatility, statistics.data() + 76, sizeof volatility);
    EXPECT_GT(volatility, 0) << "the closes move";
    // A rate's body holds no volume nor amount, and it has no ticks.
    EXPECT_TRUE(SameBytes(Ask(Request(0x0606, kRate)), Header(0x0606) + Bytes(std::int32_t{41}) +
                                                         std::string(8, '\0') + Bytes(std::int32_t{5030}) +
                                                         std::string(4, '\0') + BarPrices() + std::string(4, '\0')));
}

TEST_F(StatisticsAnswersTest, AStockTheFilesKnowNothingOfGetsTheEmptyDayFiguresAndNoStatistics) {
    // No bars nor quote; no market table.
    const auto requests = [](WORD type) {
        return std::vector<std::string>{Request(type, Code(kHongKong, "00264")), Request(type, Code(0x1101, "600000"))};
    };
    for (WORD type : {WORD{0x0609}, WORD{0x060A}}) {
        for (const std::string& request : requests(type)) EXPECT_TRUE(Ask(request).empty()) << type;
        EXPECT_TRUE(Ask(RequestBytes(type, 1)).empty()) << "no code";
    }
    for (const std::string& request : requests(0x0606)) {
        EXPECT_TRUE(SameBytes(Ask(request), Header(0x0606) + std::string(52, '\0')));
    }
}

}  // namespace statistics_answers_test
}  // namespace disktest
