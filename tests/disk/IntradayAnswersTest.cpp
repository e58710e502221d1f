/*
 * Checks the answers given from stored intraday data: ticks, order-book history and trend days.
 * Install takes in a packet as if it had been received, and Ask returns the reply to a request,
 * empty when there is nothing to answer. Replies are compared byte by byte with generated numbers,
 * so a shifted or wrong record shows. The fixture first saves a code table with a single stock,
 * because data for a code outside it is not stored.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "disk/files/BarFiles.h"
#include "disk/files/MarketRecordFiles.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace intraday_answers_test {

const StockCode kStock = Code(0x1101, "600001");

class IntradayAnswersTest : public ReceivedDataTest {
protected:
    void SetUp() override {
        ReceivedDataTest::SetUp();
        ASSERT_TRUE(SaveMarketCodeTable(AddMarket(0x1100, {{0x1101, "600001"}}), FALSE));
    }
    // The stock goes in twice, in the packet header and at offset 20; the tests add the fields
    // that depend on the type from offset 28 on.
    static Packet StockRequest(WORD type) { return Packet(type, kStock).At(20, kStock); }
    // A tick per number, each six values counting up from it.
    static std::string Ticks(int first, int count) {
        std::string ticks;
        // A tick is 24 bytes. Seeds 100 apart keep the values of neighbouring ticks distinct: tick
        // 7 holds 700 to 705.
        for (int i = first; i < first + count; ++i) ticks += Values(6, i * 100);
        return ticks;
    }
};

TEST_F(IntradayAnswersTest, RecentTicksAreTheLastEighteenAtMost) {
    Install(Packet(0x0603, kStock).At(16, std::int32_t{25}).Raw(20, Ticks(0, 25)));
    const std::string answer = Ask(StockRequest(0x0603).At(28, std::int16_t{30}));
    // 30 ticks are asked for and 25 are stored, but 18 come back: numbers 7 to 24, after a header
    // of 20 bytes.
    ASSERT_EQ(answer.size(), 20u + 18 * 24);
    EXPECT_EQ(answer.substr(16, 4), Bytes(std::int32_t{18}));
    EXPECT_TRUE(SameBytes(answer.substr(20), Ticks(7, 18)));
    EXPECT_TRUE(Ask(StockRequest(0x0603).At(28, std::int16_t{0})).empty());
}

// Offline the tick list takes no pushes: it gets the whole stored day, as
// the day's tick table does, led by a tick of nothing traded that the
// first trade's volume counts from; later ticks of the data area win.
TEST_F(IntradayAnswersTest, RecentTicksAreTheWholeStoredDayUnlessTheDataAreaIsLater) {
    // Ticks 10 to 14 are no later than the day stored next, 0 to 29, so that day will win.
    Install(Packet(0x0603, kStock).At(16, std::int32_t{5}).Raw(20, Ticks(10, 5)));
    Install(Packet(0x0601, kStock).At(16, std::int16_t{30}).Raw(20, Ticks(0, 30)));
    const std::string whole = Ask(StockRequest(0x0603).At(28, std::int16_t{12}));
    // Thirty stored ticks and the empty leading one, although only 12 were asked for.
    ASSERT_EQ(whole.size(), 20u + 31 * 24);
    EXPECT_EQ(whole.substr(16, 4), Bytes(std::int32_t{31}));
    EXPECT_EQ(whole.substr(20, 24), std::string(24, '\0'));
    EXPECT_TRUE(SameBytes(whole.substr(44), Ticks(0, 30)));
    // Ticks 40 to 44 come after the day's last, 29, so now the data area answers, without a
    // leading empty tick.
    Install(Packet(0x0603, kStock).At(16, std::int32_t{5}).Raw(20, Ticks(40, 5)));
    const std::string latest = Ask(StockRequest(0x0603).At(28, std::int16_t{5}));
    EXPECT_EQ(latest.substr(16, 4), Bytes(std::int32_t{5}));
    EXPECT_TRUE(SameBytes(latest.substr(20), Ticks(40, 5)));
}

TEST_F(IntradayAnswersTest, ARangeOfTicksCountsBackFromTheEndOfTheDay) {
    Install(Packet(0x0601, kStock).At(16, std::int16_t{30}).Raw(20, Ticks(0, 30)));
    // Ten ticks, leaving out the newest five.
    const std::string answer = Ask(StockRequest(0x0604).At(28, WORD{5}).At(30, WORD{10}).At(32, std::int32_t{0}));
    ASSERT_EQ(answer.size(), 20u + 10 * 24);
    EXPECT_EQ(answer.substr(16, 4), Bytes(std::int32_t{10}));
    // Without 25 to 29, the ten newest that remain are 15 to 24.
    EXPECT_TRUE(SameBytes(answer.substr(20), Ticks(15, 10)));
}

TEST_F(IntradayAnswersTest, AShorterAnswerForTodayNeverReplacesALongerDay) {
    const auto records = [](std::int32_t date, std::int32_t count, int seed) {
        // Date, count, then 24 values of four bytes for one record.
        return Packet(0x0602, kStock).At(20, date).At(24, count).Raw(28, Values(24 * count, seed));
    };
    const auto stored = [this](std::int32_t date) {
        const std::string answer = Ask(StockRequest(0x0602).At(30, WORD{10}).At(32, date));
        // A reply too short for date and count becomes an empty string; substr would throw on one
        // shorter than 20 bytes.
        return answer.size() < 28 ? std::string() : answer.substr(20);
    };
    // Date 0 is today.
    Install(records(0, 3, 1));
    Install(records(20240315, 2, 500));
    // The two records sent for 20240315, which is today here, did not replace the three stored
    // under date 0.
    EXPECT_EQ(stored(0), Bytes(std::int32_t{20240315}) + Bytes(std::int32_t{3}) + Values(72, 1));
    Install(records(20240314, 3, 1));
    Install(records(20240314, 2, 500));
    // A past day is replaced even by a shorter answer: two records with seed 500 instead of three.
    EXPECT_EQ(stored(20240314), Bytes(std::int32_t{20240314}) + Bytes(std::int32_t{2}) + Values(48, 500));
    // The order-book history asks for the whole day with start -1.
    const std::string whole = Ask(StockRequest(0x0602).At(28, std::int16_t{-1}).At(32, std::int32_t{0}));
    // min keeps substr from throwing on a short reply, so the comparison fails instead.
    EXPECT_EQ(whole.substr(std::min<std::size_t>(whole.size(), 20)),
              Bytes(std::int32_t{20240315}) + Bytes(std::int32_t{3}) + Values(72, 1));
}

// A day the history holds no minutes for is answered from its day bar:
// the date, the previous close and the day's prices, no minutes.
TEST_F(IntradayAnswersTest, ATrendDayWithoutMinutesIsItsDayBar) {
    const KLineArray bars = {Bar(20240312, 100), Bar(20240313, 110), Bar(20240314, 120)};
    const BarRequestSpec days = BarQuery(kBarKindDay, 1, kStock);
    ASSERT_EQ(SaveAfterHoursData(&days, bars.data(), static_cast<int>(bars.size())), 1);
    const auto day = [this](std::int32_t date) { return Ask(StockRequest(kPacketTrendDay).At(28, date)); };
    struct Case {
        // A date, or a negative number counting back from the newest bar: -3 is the oldest of the
        // three, 20240312.
        std::int32_t date;
        std::int32_t shown;
        // The close of the bar before, which is its open plus 1: 100 + 1 = 101 for 20240313. The
        // oldest bar has none before it and shows its own open, 100.
        std::int32_t previousClose;
        std::int32_t open;
    };
    // Today (20240315) has no bar: -1 is the newest one.
    const Case cases[] = {{20240313, 20240313, 101, 110}, {-1, 20240314, 111, 120}, {-3, 20240312, 100, 100}};
    for (const Case& c : cases) {
        const std::string answer = day(c.date);
        const auto ValueAt = [&answer](std::size_t at) {
            std::int32_t value = 0;
            // A short reply reads as 0 instead of past its end.
            if (answer.size() >= at + sizeof value) std::memcpy(&value, answer.data() + at, sizeof value);
            return value;
        };
        // The reply stops where the minute points would begin.
        ASSERT_EQ(answer.size(), trendlayout::kDayPointsAt) << c.date;
        EXPECT_EQ(ValueAt(trendlayout::kDayDateAt), c.shown) << c.date;
        EXPECT_EQ(ValueAt(trendlayout::kDayPreviousCloseAt), c.previousClose) << c.date;
        const std::size_t snapshot = trendlayout::kDaySnapshotAt;
        EXPECT_EQ(ValueAt(snapshot + TrendDayRecord::kReferencePriceAt), c.open) << c.date;
        // The bars are built around their open: high 2 above, low 1 below, close 1 above.
        EXPECT_EQ(ValueAt(snapshot + TrendDayRecord::kHighMarkAt), c.open + 2) << c.date;
        EXPECT_EQ(ValueAt(snapshot + TrendDayRecord::kLowMarkAt), c.open - 1) << c.date;
        EXPECT_EQ(ValueAt(snapshot + TrendDayRecord::kLastPriceAt), c.open + 1) << c.date;
        EXPECT_EQ(answer.substr(trendlayout::kDayMinuteCountAt, 2), Bytes(std::int16_t{0})) << c.date;
    }
    // There is no bar for 20240311, 0 is today without a bar, and -4 goes back past the oldest of
    // three.
    for (const std::int32_t none : {20240311, 0, -4}) EXPECT_TRUE(day(none).empty()) << none;
}

TEST_F(IntradayAnswersTest, TicksNeedAStoredDayWhateverTheQuoteShows) {
    // The stock does have a quote, yet neither request gets ticks made up from it.
    ASSERT_TRUE(StoreQuote(kStock, MakeQuote(kStock, 2)));
    EXPECT_TRUE(Ask(StockRequest(0x0305)).empty());
    EXPECT_TRUE(Ask(StockRequest(0x0601)).empty());
}

TEST_F(IntradayAnswersTest, TrendAnswersOfUnknownStocksAndUnservedTypesStoreAndAnswerNothing) {
    const StockCode unknown = Code(0x1101, "600099");
    const auto before = ProgramFiles();
    Install(Packet(0x0301, unknown).At(16, std::int16_t{1}).Raw(20, Values(36, 1)));
    Install(Packet(0x0603, unknown).At(16, std::int32_t{1}).Raw(20, Ticks(0, 1)));
    EXPECT_EQ(ProgramFiles(), before);
    // The same trend answer for the known stock is stored, as the last check shows, so the empty
    // replies are due to the types asked for.
    Install(Packet(0x0301, kStock).At(16, std::int16_t{1}).Raw(20, Values(36, 1)));
    for (WORD type : {WORD{0x0701}, WORD{0x0607}, WORD{0x0306}}) EXPECT_TRUE(Ask(StockRequest(type)).empty()) << type;
    EXPECT_FALSE(Ask(StockRequest(0x0301)).empty());
}

}  // namespace intraday_answers_test
}  // namespace disktest
