/*
 * Checks byte for byte what the offline provider answers to quote requests (0x0201) and index
 * summary requests (0x0101). SetUp registers two markets with stored quotes; a test sends a packet
 * through the fixture, takes the single answer back with OnlyAnswer and compares it with bytes
 * laid out by Expected or with zeros. Expected values come from MakeQuote with seed 1, the same
 * call that filled the record files.
 */
#include <cstring>
#include <span>

#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/offline/QuoteAnswers.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace quote_answers_test {

const StockCode kShanghaiIndex = Code(0x1100, "1A0001");
const StockCode kShenzhenIndex = Code(0x1200, "2A01");
const StockCode kStockA = Code(0x1101, "600001");
const StockCode kStockB = Code(0x1101, "600002");
// No market is registered for 0x1301, whereas 600009 below belongs to a loaded market that does
// not list it; the two cases are answered differently.
const StockCode kUnloaded = Code(0x1301, "300003");
const StockCode kNoRecord = Code(0x1101, "600009");

// The answer a test expects, built field by field.
class Expected {
public:
    explicit Expected(std::size_t size) { bytes_.PadTo(size); }
    // The request's header as AnswerTo starts an answer.
    Expected& Header(WORD type, std::int16_t count) {
        const std::string request = RequestBytes(type, count);
        return Put(0, PacketReader(request.data(), static_cast<int>(request.size())).Header());
    }
    template <class T>
    Expected& Put(std::size_t offset, const T& value) {
        bytes_.Put(offset, value);
        return *this;
    }
    // A quote entry: code, head and the first bodyLength bytes of the body.
    Expected& Entry(std::size_t offset, const StockCode& code, const StoredQuote& quote, std::size_t bodyLength) {
        // The head takes 24 bytes after the 8-byte code, so the body starts at 32. A bodyLength of
        // 112 gives 28 values and an entry of 144 bytes; 80 gives 20 values and 112 bytes.
        Put(offset, code).Put(offset + 8, quote.head);
        bytes_.Records<std::int32_t>(offset + 32, std::span(quote.body).first(bodyLength / sizeof(std::int32_t)));
        return *this;
    }
    const std::string& Bytes() const { return bytes_.Data(); }

private:
    PacketWriter bytes_;
};

class QuoteAnswersTest : public ProviderTest {
protected:
    void SetUp() override {
        ProviderTest::SetUp();
        AddQuotedMarket(0x1100, {{0x1100, "1A0001"}, {0x1101, "600001"}, {0x1101, "600002"}});
        AddQuotedMarket(0x1200, {{0x1200, "2A01"}});
    }
    std::string OnlyAnswer() const {
        const auto answers = Answers();
        // A wrong count does not end the test here, so an empty list must yield an empty string
        // instead of reaching front().
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? std::string() : answers.front();
    }
};

TEST_F(QuoteAnswersTest, QuotesOfListedCodesLieBackToBack) {
    Send(RequestBytes(0x0201, 4, CodeBytes({kStockA, kUnloaded, kShanghaiIndex, kNoRecord})));
    // The unloaded market's code takes no room; a code without a record keeps zeros.
    const Expected expected = Expected(5 * 296 + 20)
                                  .Header(0x0201, 4)
                                  .Entry(20, kStockA, MakeQuote(kStockA, 1), 112)
                                  .Entry(164, kShanghaiIndex, MakeQuote(kShanghaiIndex, 1), 80)
                                  .Put(276, kNoRecord);
    EXPECT_EQ(OnlyAnswer(), expected.Bytes());
}

TEST_F(QuoteAnswersTest, IndexSummaryCarriesBothMainIndexes) {
    Send(RequestBytes(0x0101, 0));
    const auto entry = [](Expected& answer, std::size_t offset, const StockCode& code) {
        const StoredQuote quote = MakeQuote(code, 1);
        const auto* body = reinterpret_cast<const BYTE*>(quote.body.data());
        answer.Put(offset, code)
            .Put(offset + 8, quote.body[3])
            .Put(offset + 12, quote.body[4])
            .Put(offset + 16, quote.body[5]);
        std::size_t out = offset + 20;
        // Byte offsets of 16-bit values inside the 32-bit body: 24 and 26 are the two halves of
        // value 6, 42 is the upper half of value 10.
        for (std::size_t at : {24, 26, 42, 44, 46, 58}) {
            std::int16_t value = 0;
            std::memcpy(&value, body + at, sizeof value);
            answer.Put(out, value);
            out += 2;
        }
    };
    // A 20-byte header and two entries of 8 + 3 * 4 + 6 * 2 = 32 bytes make 84, so the second
    // entry starts at 52.
    Expected expected(84);
    expected.Put(0, WORD{0x0A02}).Put(16, std::int16_t{2});
    entry(expected, 20, kShanghaiIndex);
    entry(expected, 52, kShenzhenIndex);
    EXPECT_EQ(OnlyAnswer(), expected.Bytes());
}

TEST_F(QuoteAnswersTest, IndexSummarySkipsAMissingIndexOrOneWhoseFileIsNotReady) {
    RemoveMarketTable(0x1200);
    for (bool tableAgain : {false, true}) {
        // The first pass has no table for the market; the second registers one again without the
        // saving and storing that AddQuotedMarket does.
        if (tableAgain) AddMarket(0x1200, {{0x1200, "2A01"}});
        owner_->Clear();
        Send(RequestBytes(0x0101, 0));
        const std::string answer = OnlyAnswer();
        ASSERT_EQ(answer.size(), 84u);
        EXPECT_EQ(answer.substr(20, 8), Bytes(kShanghaiIndex));
        // The absent index leaves its slot zeroed; the answer keeps its full length.
        EXPECT_EQ(answer.substr(52), std::string(32, '\0'));
    }
}

}  // namespace quote_answers_test
}  // namespace disktest
