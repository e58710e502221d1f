#include <cstring>

#include "disk/BarFiles.h"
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

}  // namespace history_answer_test
}  // namespace disktest
