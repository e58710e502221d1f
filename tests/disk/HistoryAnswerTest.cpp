#include <cstring>
#include <vector>

#include "disk/files/BarFiles.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace history_answer_test {

const StockCode kStock = Code(0x1101, "600001");

class HistoryAnswerTest : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        const BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, kStock);
        bars_ = {Bar(20240311, 100), Bar(20240312, 110), Bar(20240313, 120)};
        bars_[1].flags = kBarHasEvent;
        bars_[1].eventId = 99;
        ASSERT_TRUE(SaveAfterHoursData(&barQuery, bars_.data(), 3));
    }
    KLineArray bars_;
};

TEST_F(HistoryAnswerTest, EveryBarOfTheFileIsAnsweredAsType0402) {
    // The wanted count does not limit the answer.
    Send(RequestBytes(0x0401, 3, Bytes(BarQuery(kBarKindDay, 1, kStock, 1))));
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    std::string expected = RequestBytes(0x0402, 0).substr(0, 16) + Bytes(std::int32_t{3});
    for (const KLineRecord& bar : bars_) {
        KLineRecord stored = bar;
        stored.eventId = 0;
        expected += Bytes(stored).substr(0, 32);
    }
    EXPECT_EQ(answers[0].size(), 116u);
    EXPECT_EQ(answers[0], expected);
}

TEST_F(HistoryAnswerTest, RequestsItCannotServeGetNoAnswer) {
    const StockCode missing = Code(0x1101, "600009");
    for (const BarRequestSpec& barQuery :
         {BarQuery(kBarKindDay, 1, kStock, 0), BarQuery(kBarKindDay, 1, kStock, 5, 1), BarQuery(kBarKindDay, 1, missing, 5)}) {
        Send(RequestBytes(0x0402, 3, Bytes(barQuery)));
    }
    // With ready-made periods from the servers, 5 days per bar is not served.
    StockServerFlags = kServerBuildsPeriods;
    Send(RequestBytes(0x0402, 3, Bytes(BarQuery(kBarKindDay, 5, kStock, 5))));
    EXPECT_TRUE(Reports().empty());
}

// The local files keep 5-minute and day bars: longer periods without a
// file of their own are answered rolled from them.
TEST_F(HistoryAnswerTest, PeriodsWithoutAFileOfTheirOwnAreRolledFromTheBaseBars) {
    const BarRequestSpec fiveMinutes = BarQuery(kBarKindFiveMinutes, 1, kStock);
    const std::int32_t day = 12345 * 10000;
    const KLineArray minutes = {Bar(day + 935, 100), Bar(day + 940, 104), Bar(day + 945, 98),
                                Bar(day + 950, 101), Bar(day + 955, 103), Bar(day + 1000, 99)};
    ASSERT_TRUE(SaveAfterHoursData(&fiveMinutes, minutes.data(), static_cast<int>(minutes.size())));
    Send(RequestBytes(0x0402, 3, Bytes(BarQuery(kBarKindFiveMinutes, 3, kStock, 80))));
    Send(RequestBytes(0x0402, 3, Bytes(BarQuery(kBarKindDay, 90, kStock, 80))));
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    const auto barsOf = [](const std::string& answer) {
        std::vector<KLineRecord> bars((answer.size() - 20) / 32);
        for (std::size_t i = 0; i < bars.size(); ++i) std::memcpy(&bars[i], answer.data() + 20 + 32 * i, 32);
        return bars;
    };
    // Quarter hours end at 09:45 and 10:00.
    const std::vector<KLineRecord> quarters = barsOf(answers[0]);
    ASSERT_EQ(quarters.size(), 2u);
    EXPECT_EQ(quarters[0].time, day + 945);
    EXPECT_EQ(quarters[0].open, 100);
    EXPECT_EQ(quarters[0].high, 106);
    EXPECT_EQ(quarters[0].low, 97);
    EXPECT_EQ(quarters[0].close, 99);
    EXPECT_EQ(quarters[0].volume, 30);
    EXPECT_EQ(quarters[1].time, day + 1000);
    // The three days make one bar of 90.
    const std::vector<KLineRecord> seasons = barsOf(answers[1]);
    ASSERT_EQ(seasons.size(), 1u);
    EXPECT_EQ(seasons[0].time, 20240313);
    EXPECT_EQ(seasons[0].open, 100);
}

// A futures contract's bars are saved under its month code and a K-line
// request is answered from there; one stored under the full code before
// is still answered, and later saves go on into it.
TEST_F(HistoryAnswerTest, FuturesBarsLiveUnderTheMonthCode) {
    const StockCode copper = Code(0x4201, "CU2604");
    const StockCode aluminium = Code(0x4201, "AL2606");
    const BarRequestSpec copperDays = BarQuery(kBarKindDay, 1, copper);
    const BarRequestSpec aluminiumDays = BarQuery(kBarKindDay, 1, aluminium);
    const CString folder = GetAfterHoursDataRoot() + "期货-上海期货\\day\\";
    ASSERT_TRUE(SaveAfterHoursData(&copperDays, bars_.data(), 3));
    EXPECT_EQ(ReadProgramFile(folder + "CU04.day").size(), 3 * sizeof(KLineRecord));
    EXPECT_FALSE(plat::PathExists((folder + "CU2604.day").str()));

    ASSERT_TRUE(plat::ReplaceFileContents((folder + "AL2606.day").str(), EncodeBars(bars_.data(), 2)));
    ASSERT_TRUE(MergeAfterHoursData(&aluminiumDays, &bars_[2], 1));
    EXPECT_FALSE(plat::PathExists((folder + "AL06.day").str()));

    Send(RequestBytes(0x0402, 3, Bytes(BarQuery(kBarKindDay, 1, copper, 5))));
    Send(RequestBytes(0x0402, 3, Bytes(BarQuery(kBarKindDay, 1, aluminium, 5))));
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    for (const std::string& answer : answers) EXPECT_EQ(answer.size(), 20 + 3 * 32u);
}

}  // namespace history_answer_test
}  // namespace disktest
