#include <bit>
#include <cstring>

#include "disk/files/MarketRecordFiles.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace composite_ranking_test {

constexpr std::size_t kRecordSize = 16;

// A 0x0205 request of the kinds for the market type, n rows each.
std::string CompositeRequest(WORD market, std::int16_t rows, WORD kinds) {
    const std::string payload = Bytes(market) + Bytes(rows) + Bytes(kinds) + Bytes(std::int16_t{1}) + std::string(8, '\0');
    return RequestBytes(0x0205, 2, payload);
}

struct Ranked {
    StockCode code;
    std::int32_t price;
    std::int32_t value;
    bool operator==(const Ranked&) const = default;
};

class CompositeRankingTest : public ProviderTest {
protected:
    // A traded stock at the close: previous close 1000 (from the table),
    // the price, the day's high and low, bid and ask volumes and the amount
    // in yuan.
    static void Trade(const StockCode& code, std::int32_t price, std::int32_t high, std::int32_t low, std::int32_t bids,
                      std::int32_t asks, float amount) {
        StoredQuote quote;
        quote.body[1] = high;
        quote.body[2] = low;
        quote.body[3] = price;
        // The day's last minute: its whole volume against the average day's.
        quote.head[0] = 239;
        quote.body[4] = 24000;
        quote.body[5] = std::bit_cast<std::int32_t>(amount);
        quote.body[7] = bids;
        quote.body[17] = asks;
        ASSERT_TRUE(StoreQuote(code, quote));
    }
    std::string OnlyAnswer() const {
        const auto answers = Answers();
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? std::string() : answers.front();
    }
    // The rows of the kind block at the index.
    static std::vector<Ranked> Block(const std::string& answer, int block, int rows) {
        std::vector<Ranked> ranked;
        for (int row = 0; row < rows; ++row) {
            Ranked one{};
            const std::size_t at = 24 + (static_cast<std::size_t>(block) * rows + row) * kRecordSize;
            if (at + kRecordSize > answer.size()) break;
            std::memcpy(&one.code, answer.data() + at, sizeof one.code);
            std::memcpy(&one.price, answer.data() + at + 8, 4);
            std::memcpy(&one.value, answer.data() + at + 12, 4);
            ranked.push_back(one);
        }
        return ranked;
    }
};

TEST_F(CompositeRankingTest, EveryKindRanksTheTradedStocksOfBothExchanges) {
    const StockCode up = Code(0x1101, "600001");
    const StockCode down = Code(0x1201, "000002");
    const StockCode idle = Code(0x1101, "600003");
    // Average volumes in hands, the day's in shares.
    AddQuotedMarket(0x1100, {{0x1101, "600001", 1000, 240}, {0x1101, "600003", 1000, 240}, {0x1100, "1A0001", 1000}});
    AddQuotedMarket(0x1200, {{0x1201, "000002", 1000, 120}});
    Trade(up, 1100, 1150, 1000, 300, 100, 2.5e6F);
    Trade(down, 950, 1000, 900, 100, 400, 1.5e7F);
    Trade(idle, 0, 0, 0, 0, 0, 0);
    Trade(Code(0x1100, "1A0001"), 1200, 1200, 1200, 0, 0, 0);

    Send(CompositeRequest(0x1301, 3, 0x01FF));
    const std::string answer = OnlyAnswer();
    ASSERT_EQ(answer.size(), 24 + 9 * 3 * kRecordSize);
    EXPECT_EQ(answer.substr(0, 16), CompositeRequest(0x1301, 3, 0x01FF).substr(0, 16));
    EXPECT_EQ(answer.substr(16, 8), Bytes(WORD{0x01FF}) + Bytes(std::int16_t{3}) + Bytes(WORD{0}) + Bytes(std::int16_t{5}));
    const Ranked none{};
    // Blocks in bit order; the index (another type) and the untraded stock rank nowhere.
    struct Case {
        int block;
        Ranked first;
        Ranked second;
    };
    const Case cases[] = {
        {0, {up, 1100, 1000}, {down, 950, -500}},    // 涨幅
        {1, {down, 950, -500}, {up, 1100, 1000}},    // 跌幅
        {4, {up, 1100, 5000}, {down, 950, -6000}},   // 委比 high
        {5, {down, 950, -6000}, {up, 1100, 5000}},   // 委比 low
        {6, {up, 1100, 1500}, {down, 950, 1000}},    // 震幅
        {7, {down, 950, 201}, {up, 1100, 100}},      // 量比, rounded as the report shows it
        {8, {down, 950, 150000}, {up, 1100, 25000}}, // 金额 in ten thousands
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Block(answer, c.block, 3), (std::vector<Ranked>{c.first, c.second, none})) << c.block;
    }
}

TEST_F(CompositeRankingTest, QuickKindsCompareTheLastMinuteWithFiveTradedMinutesBefore) {
    const StockCode code = Code(0x1101, "600001");
    AddQuotedMarket(0x1100, {{0x1101, "600001", 1000}});
    Trade(code, 1050, 1050, 1000, 0, 0, 1e5F);
    struct Case {
        std::vector<std::int32_t> prices;
        std::int32_t change;  // -1: unranked
    };
    // A minute without a trade does not count; a short day starts at its first trade.
    const Case cases[] = {{{1000, 1010, 0, 1020, 1030, 1040, 1050, 1100}, 891},
                          {{1000, 1020}, 200},
                          {{0, 1000}, -1}};
    for (const Case& c : cases) {
        std::vector<BYTE> items(c.prices.size() * kMinuteItemSize, 0);
        for (std::size_t i = 0; i < c.prices.size(); ++i) std::memcpy(&items[i * kMinuteItemSize], &c.prices[i], 4);
        ASSERT_TRUE(StoreTrendData(code, nullptr, nullptr, nullptr, 0, items.data(), static_cast<int>(c.prices.size())));
        owner_->Clear();
        Send(CompositeRequest(0x1101, 1, 0x000C));
        const std::string answer = OnlyAnswer();
        ASSERT_EQ(answer.size(), 24 + 2 * kRecordSize);
        const std::vector<Ranked> rising = Block(answer, 0, 1);
        const std::vector<Ranked> falling = Block(answer, 1, 1);
        const Ranked expected = c.change < 0 ? Ranked{} : Ranked{code, 1050, c.change};
        EXPECT_EQ(rising.front(), expected) << c.prices.size();
        EXPECT_EQ(falling.front(), expected) << c.prices.size();
    }
}

TEST_F(CompositeRankingTest, PercentagesAreRoundedAsTheReportShowsThem) {
    const StockCode code = Code(0x1101, "600001");
    AddQuotedMarket(0x1100, {{0x1101, "600001", 100000}});
    // -5.136 % shows as -5.14 in the report, an amplitude of 2.496 % as 2.50.
    Trade(code, 94864, 97360, 94864, 0, 0, 1e5F);
    Send(CompositeRequest(0x1101, 1, 0x0041));
    const std::string answer = OnlyAnswer();
    EXPECT_EQ(Block(answer, 0, 1).front(), (Ranked{code, 94864, -514}));
    EXPECT_EQ(Block(answer, 1, 1).front(), (Ranked{code, 94864, 250}));
}

TEST_F(CompositeRankingTest, NoRowsKindsOrRecordsGiveNoAnswer) {
    AddQuotedMarket(0x1100, {{0x1101, "600001", 1000}});
    for (const std::string& request : {CompositeRequest(0x1101, 0, 0x01FF), CompositeRequest(0x1101, 3, 0x0200),
                                       CompositeRequest(0x1401, 3, 0x01FF)}) {
        Send(request);
    }
    EXPECT_TRUE(Answers().empty());
}

}  // namespace composite_ranking_test
}  // namespace disktest
