/*
 * Checks the offline provider's ranking answers (0x0203) and field selection answers (0x0202).
 * RankingRequest and FieldRequest build the packets; a test registers quoted markets, overwrites
 * prices with StorePrice where the order matters, sends the request and reads codes and values
 * back out of the answer. Since the recorder keeps reports until cleared, a test that asks again
 * after an answer calls Clear first, or OnlyAnswer would count two.
 */
#include <cstring>

#include "disk/offline/RankingAnswers.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace ranking_answers_test {

constexpr std::size_t kEntrySize = 8 + 24 + 112;

// A 0x0203 request for rows [first, first + number) of the selection.
std::string RankingRequest(WORD selector, std::int16_t first, std::int16_t number, bool descending, std::int16_t column,
                           const std::string& tail = std::string(8, '\0')) {
    // With the 20-byte header in front, the selector lies at 20, the first row at 22, the number
    // at 24, the direction at 26, the column at 28 and the tail at 32.
    std::string payload = Bytes(selector) + Bytes(first) + Bytes(number) + Bytes(BYTE{descending}) + Bytes(BYTE{0}) +
                          Bytes(column) + Bytes(std::int16_t{0}) + tail;
    // The header's count is in units of 8 bytes, so the payload is rounded up: 12 + 8 = 20 bytes
    // become 24 and the count is 3.
    payload.resize((payload.size() + 7) / 8 * 8, '\0');
    return RequestBytes(0x0203, static_cast<std::int16_t>(payload.size() / 8), payload);
}

// The list selection's tail of a 0x0203 request: count at 32, codes from 36.
std::string ListTail(const std::vector<StockCode>& codes) {
    return Bytes(static_cast<std::int16_t>(codes.size())) + std::string(2, '\0') + CodeBytes(codes);
}

std::string FieldRequest(DWORD mask1, DWORD mask2, WORD selector, const std::string& tail = std::string(8, '\0')) {
    // The masks lie at 20 and 24 and the selector at 28; 18 bytes with the default tail are padded
    // to 24.
    std::string payload = Bytes(mask1) + Bytes(mask2) + Bytes(selector) + tail;
    payload.resize((payload.size() + 7) / 8 * 8, '\0');
    return RequestBytes(0x0202, static_cast<std::int16_t>(payload.size() / 8), payload);
}

StockCode EntryCode(const std::string& answer, std::size_t entry) {
    StockCode code;
    // The copy has no bounds check, so the answer must reach the end of this entry, as the loop in
    // AnswerCodes makes sure.
    std::memcpy(&code, answer.data() + 20 + entry * kEntrySize, sizeof code);
    return code;
}

class RankingAnswersTest : public ProviderTest {
protected:
    // Stores a quote whose price (body value 3) is given.
    static void StorePrice(const StockCode& code, std::int32_t price) {
        // The rest of the quote stays as MakeQuote gives it with seed 1, so a test can rebuild the
        // stored quote by setting value 3 again.
        StoredQuote quote = MakeQuote(code, 1);
        quote.body[3] = price;
        ASSERT_TRUE(StoreQuote(code, quote));
    }
    std::string OnlyAnswer() const {
        const auto answers = Answers();
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? std::string() : answers.front();
    }
    std::vector<StockCode> AnswerCodes(std::size_t count) const {
        const std::string answer = OnlyAnswer();
        std::vector<StockCode> codes;
        // Stops at the last whole entry, so a short answer gives fewer codes and the caller's
        // comparison fails instead of reading past the end. The answer can be longer than its
        // rows, so count must not exceed the rows expected.
        for (std::size_t i = 0; i < count && 20 + (i + 1) * kEntrySize <= answer.size(); ++i) {
            codes.push_back(EntryCode(answer, i));
        }
        return codes;
    }
};

TEST_F(RankingAnswersTest, ASliceBeyondTheRowsAnswersWhatThereIs) {
    std::vector<StockEntry> stocks = {{0x1100, "1A0001"}};
    std::vector<std::string> texts;
    for (int i = 0; i < 25; ++i) {
        CString text;
        text.Format("6000%02d", i);
        texts.push_back(text.str());
    }
    // A second loop, because StockEntry keeps a bare pointer: while texts still grows, its strings
    // can move and pointers taken earlier would dangle.
    for (const std::string& text : texts) stocks.push_back({0x1101, text.c_str()});
    AddQuotedMarket(0x1100, stocks);
    for (int i = 0; i < 25; ++i) StorePrice(Code(0x1101, texts[i].c_str()), 1000 + 10 * i);

    // Prices run from 1000 for 600000 to 1240 for 600024. In descending order row 20 is 600004
    // with 1040, and rows 20 to 24 are all that is left of the 20 asked for. The index has another
    // type and is not among them.
    Send(RankingRequest(0x1101, 20, 20, true, 10049));
    const std::string answer = OnlyAnswer();
    ASSERT_EQ(answer.size(), 6u * 296 + 20);
    std::int16_t count = 0;
    std::memcpy(&count, answer.data() + 16, sizeof count);
    EXPECT_EQ(count, 5);
    // The private key names the first row collected.
    EXPECT_EQ(answer.substr(8, 8), Bytes(Code(0x1101, "600000")));
    const std::vector<StockCode> expected = {Code(0x1101, "600004"), Code(0x1101, "600003"), Code(0x1101, "600002"),
                                             Code(0x1101, "600001"), Code(0x1101, "600000")};
    EXPECT_EQ(AnswerCodes(5), expected);
    StoredQuote last = MakeQuote(expected[4], 1);
    // StorePrice replaced this value in the record, so the rebuilt quote needs the same change:
    // 1000 + 10 * 0.
    last.body[3] = 1000;
    EXPECT_EQ(answer.substr(20 + 4 * kEntrySize + 8, 24),
              std::string(reinterpret_cast<const char*>(last.head.data()), 24));
    EXPECT_EQ(answer.substr(20 + 4 * kEntrySize + 32, 112),
              std::string(reinterpret_cast<const char*>(last.body.data()), 112));
}

TEST_F(RankingAnswersTest, RowsWithoutAValueSortLastAndCarryOnlyTheirCode) {
    AddQuotedMarket(
        0x1100, {{0x1101, "600001", 1000}, {0x1101, "600002", 1000}, {0x1101, "600003", 0}, {0x1101, "600004", 1000}});
    // Against a previous close of 1000, 1100 is a rise of 10 % and 900 a fall of 10 %. 600003 has
    // no previous close and 600004 no price, so neither has a percentage to rank by.
    StorePrice(Code(0x1101, "600001"), 1100);
    StorePrice(Code(0x1101, "600002"), 900);
    StorePrice(Code(0x1101, "600003"), 1000);
    StorePrice(Code(0x1101, "600004"), 0);
    for (bool descending : {true, false}) {
        owner_->Clear();
        Send(RankingRequest(0x1101, 0, 10, descending, 10057));
        const std::string answer = OnlyAnswer();
        const std::vector<StockCode> codes = AnswerCodes(4);
        ASSERT_EQ(codes.size(), 4u);
        EXPECT_EQ(codes[0], Code(0x1101, descending ? "600001" : "600002"));
        EXPECT_EQ(codes[1], Code(0x1101, descending ? "600002" : "600001"));
        for (std::size_t i = 2; i < 4; ++i) {
            // The order between the two rows without a value is left open. Both stay behind the
            // others in either direction, so reversing the sort must not bring them to the front.
            EXPECT_TRUE(codes[i] == Code(0x1101, "600003") || codes[i] == Code(0x1101, "600004"));
            EXPECT_EQ(answer.substr(20 + i * kEntrySize + 8, kEntrySize - 8), std::string(kEntrySize - 8, '\0'));
        }
    }
}

TEST_F(RankingAnswersTest, PercentagesRankByTheValueTheReportShows) {
    // 4.421 % and 4.426 % show as 4.42 and 4.43, -1.572 % and -1.576 % as
    // -1.57 and -1.58; in their hundredths cut short each pair would tie.
    AddQuotedMarket(0x1100, {{0x1101, "600001", 100000}, {0x1101, "600002", 100000}, {0x1101, "600003", 100000},
                             {0x1101, "600004", 100000}});
    // With a previous close of 100000, one unit of price is 0.001 %: 104421 is 4.421 % up and
    // 98428 is 1.572 % down.
    StorePrice(Code(0x1101, "600001"), 104421);
    StorePrice(Code(0x1101, "600002"), 104426);
    StorePrice(Code(0x1101, "600003"), 98428);
    StorePrice(Code(0x1101, "600004"), 98424);
    const std::vector<StockCode> highestFirst = {Code(0x1101, "600002"), Code(0x1101, "600001"),
                                                 Code(0x1101, "600003"), Code(0x1101, "600004")};
    Send(RankingRequest(0x1101, 0, 10, true, 10057));
    EXPECT_EQ(AnswerCodes(4), highestFirst);
    owner_->Clear();
    Send(RankingRequest(0x1101, 0, 10, false, 10057));
    // The ascending answer can be the exact reverse because the four rounded values differ; with a
    // tie the order of the equal rows would matter.
    EXPECT_EQ(AnswerCodes(4), std::vector<StockCode>(highestFirst.rbegin(), highestFirst.rend()));
}

TEST_F(RankingAnswersTest, ColumnsWithoutAKeyRuleAreNotAnswered) {
    AddQuotedMarket(0x1100, {{0x1101, "600001"}, {0x1101, "600002"}});
    // Nothing is reported for this column, so the next request can follow without clearing the
    // recorder.
    Send(RankingRequest(0x1101, 0, 10, true, 10068));
    EXPECT_TRUE(Reports().empty());
    // 内盘 ranks every row with key 0: all rows carry their values.
    Send(RankingRequest(0x1101, 0, 10, true, 10065));
    const std::string answer = OnlyAnswer();
    for (std::size_t i = 0; i < 2; ++i) {
        // The expected quote is looked up by the code found in the entry, so the test does not
        // depend on the order of rows with equal keys.
        const StoredQuote quote = MakeQuote(EntryCode(answer, i), 1);
        EXPECT_EQ(answer.substr(20 + i * kEntrySize + 32, 112),
                  std::string(reinterpret_cast<const char*>(quote.body.data()), 112));
    }
}

TEST_F(RankingAnswersTest, ListedCodesAndBlocksRankAcrossMarkets) {
    AddQuotedMarket(0x1100, {{0x1101, "600001"}, {0x1101, "600002"}});
    AddQuotedMarket(0x1200, {{0x1201, "000003"}});
    StorePrice(Code(0x1101, "600001"), 300);
    StorePrice(Code(0x1101, "600002"), 100);
    StorePrice(Code(0x1201, "000003"), 200);
    // Neither price order nor its reverse (200, 300, 100), so an answer that merely kept the
    // listed order would fail.
    const std::vector<StockCode> listed = {Code(0x1201, "000003"), Code(0x1101, "600001"), Code(0x1101, "600002")};
    const std::vector<StockCode> ascending = {Code(0x1101, "600002"), Code(0x1201, "000003"), Code(0x1101, "600001")};

    Send(RankingRequest(0x0800, 0, 10, false, 10049, ListTail(listed)));
    EXPECT_EQ(AnswerCodes(3), ascending);

    owner_->Clear();
    // The block file holds a four-byte number and then the 8-byte codes. Its name goes into the
    // request at offset 40, after eight zero bytes, with a blank on either side that must not keep
    // the file from being found.
    ASSERT_TRUE(plat::ReplaceFileContents((GetAppPath(kPathBlock) + "自选股.blk").str(),
                                          Bytes(std::int32_t{888}) + CodeBytes(listed)));
    Send(RankingRequest(0x0400, 0, 10, false, 10049, std::string(8, '\0') + " 自选股 "));
    EXPECT_EQ(AnswerCodes(3), ascending);

    // A list count beyond the packet answers nothing and is logged.
    owner_->Clear();
    std::string tail = ListTail(listed);
    // Overwrites the low byte of the count, 3, so the packet claims 9 codes while it carries 3.
    tail[0] = 9;
    Send(RankingRequest(0x0800, 0, 10, false, 10049, tail));
    EXPECT_TRUE(Reports().empty());
    EXPECT_NE(ReadRunLog().find("离线数据包长度错误:类型0203"), std::string::npos);
}

TEST_F(RankingAnswersTest, FieldMasksSelectTheValuesOfEachRow) {
    AddQuotedMarket(0x1100, {{0x1100, "1A0001"}, {0x1101, "600001"}, {0x1101, "600002"}});
    struct Case {
        DWORD mask1;
        DWORD mask2;
        std::vector<int> values;  // body indexes; -1 a zero slot, 100 + i head value i
        std::size_t rowSize;
    };
    // A set bit of mask1 selects the body value of that number, a bit of mask2 the head value.
    // 0x1009 has bits 0, 3 and 12, and bit 12 yields a zero slot: 8 + 3 * 4 = 20 bytes. 0xF0000000
    // with 0x40 has five bits that yield zeros, 8 + 5 * 4 = 28, which the padding of the expected
    // row supplies.
    for (const Case& c : {Case{0x00001009, 0, {0, 3, -1}, 20}, Case{0x00000041, 1, {0, 6, 100}, 20},
                          Case{0x04000000, 0x22, {26, 101, 105}, 20}, Case{0xF0000000, 0x40, {}, 28}}) {
        owner_->Clear();
        Send(FieldRequest(c.mask1, c.mask2, 0x1101));
        const std::string answer = OnlyAnswer();
        // The rows start at 28, after the masks at 16 and 20 and the byte total of all rows at 24.
        // The index is not selected, which leaves two rows.
        ASSERT_EQ(answer.size(), 28 + 2 * c.rowSize) << c.mask1;
        std::int32_t total = 0;
        std::memcpy(&total, answer.data() + 24, sizeof total);
        EXPECT_EQ(total, static_cast<std::int32_t>(2 * c.rowSize));
        EXPECT_EQ(answer.substr(16, 8), Bytes(c.mask1) + Bytes(c.mask2));
        for (std::size_t row = 0; row < 2; ++row) {
            const StockCode code = Code(0x1101, row == 0 ? "600001" : "600002");
            const StoredQuote quote = MakeQuote(code, 1);
            std::string expected = Bytes(code);
            for (int value : c.values) {
                // Head value 0 is reduced to its low 16 bits; the other head values are taken
                // whole.
                const std::int32_t field = value < 0      ? 0
                                           : value == 100 ? quote.head[0] & 0xFFFF
                                           : value > 100  ? quote.head[static_cast<std::size_t>(value - 100)]
                                                          : quote.body[static_cast<std::size_t>(value)];
                expected += Bytes(field);
            }
            expected.resize(c.rowSize, '\0');
            EXPECT_EQ(answer.substr(28 + row * c.rowSize, c.rowSize), expected) << c.mask1 << " row " << row;
        }
    }
}

TEST_F(RankingAnswersTest, FuturesRowsKeepTheirCodeAndNoFields) {
    AddQuotedMarket(0x4000, {{0x4001, "IF2403"}});
    // Four bits are set, so the row still takes 8 + 4 * 4 = 24 bytes, but its fields stay zero
    // although a quote was stored for the contract.
    Send(FieldRequest(0x0000000F, 0, 0x4001));
    EXPECT_EQ(OnlyAnswer().substr(20),
              Bytes(DWORD{0}) + Bytes(std::int32_t{24}) + Bytes(Code(0x4001, "IF2403")) + std::string(16, '\0'));
}

}  // namespace ranking_answers_test
}  // namespace disktest
