#include <string>

#include "disk/BarFiles.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace statistics_answers_test {

constexpr WORD kForex = 0x8100;
const StockCode kRate = Code(kForex, "USDCNY");

class StatisticsAnswersTest : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        AddMarket(kForex, {{kForex, "USDCNY", 71800}, {kForex, "EURUSD", 10900}}, 20240315);
        // 28 days before the trading day, closes 101 to 128, then the
        // trading day's own bar, which the figures leave out.
        KLineArray bars;
        for (int day = 1; day <= 28; ++day) bars.push_back(Bar(20240200 + day, 99 + day));
        bars.push_back(Bar(20240315, 900));
        const BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, kRate);
        ASSERT_TRUE(SaveAfterHoursData(&barQuery, bars.data(), static_cast<int>(bars.size())));
    }
};

TEST_F(StatisticsAnswersTest, TheHighLowAnswerCarriesTheFiguresOfTheDaysBeforeTheTradingDay) {
    Send(RequestBytes(0x060A, 1, Bytes(kRate)));
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    std::string expected = RequestBytes(0x060A, 0).substr(0, 16) + Bytes(std::int32_t{1}) + Bytes(kRate) +
                           Bytes(std::int32_t{71800}) + std::string(20, '\0');
    // Averages of the last 10, 20 and 28 closes (rounded), the last 22
    // days' high and low, the year's.
    for (std::int32_t value : {124, 119, 115, 129, 105, 129, 99}) expected += Bytes(value);
    EXPECT_EQ(answers[0], expected);
}

TEST_F(StatisticsAnswersTest, AStockWithoutBarsOrAMarketGetsNoAnswer) {
    for (const StockCode& code : {Code(kForex, "EURUSD"), Code(0x1101, "600000")}) {
        Send(RequestBytes(0x060A, 1, Bytes(code)));
    }
    Send(RequestBytes(0x060A, 1));
    EXPECT_TRUE(Reports().empty());
}

}  // namespace statistics_answers_test
}  // namespace disktest
