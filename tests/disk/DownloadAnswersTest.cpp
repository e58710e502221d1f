/*
 * Checks the answers to download requests served from local bar files. The fixture sets up two
 * markets and stores four day bars for a single stock; tests then send a built request and decode
 * the returned packets by their fixed offsets. A bar request is answered with packets of bars
 * followed by an end packet, and the answer code tells the receiver whether to merge the bars or
 * to replace its history.
 */
#include <gtest/gtest.h>

#include <string>

#include "comm/DownloadPacket.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/files/BarFiles.h"
#include "disk/offline/DownloadAnswers.h"
#include "tests/disk/ProviderFixture.h"

namespace downloadanswers_test {

namespace dp = downloadpacket;

class DownloadAnswersTest : public disktest::ProviderTest {
protected:
    // The base set-up must run first. 600001 is listed but gets no bars, so a request for the
    // whole market has a stock to pass over.
    void SetUp() override {
        ProviderTest::SetUp();
        disktest::AddMarket(0x1100, {{0x1101, "600000"}, {0x1101, "600001"}});
        disktest::AddMarket(0x1200, {{0x1201, "000001"}});
        KLineArray bars;
        for (const std::int32_t date : {20120101, 20120102, 20120103, 20120104}) bars.push_back(disktest::Bar(date));
        const BarRequestSpec day = disktest::BarQuery(kBarKindDay, 1, disktest::Code(0x1101, "600000"));
        ASSERT_EQ(SaveAfterHoursData(&day, bars.data(), static_cast<int>(bars.size())), 1);
    }

    // Answers gives back everything received so far in the test, so a second call returns the
    // earlier packets too, and its own start after them.
    std::vector<std::string> Ask(const dp::Request& request) {
        Send(dp::BuildRequest(request));
        return Answers();
    }
};

WORD AnswerCode(const std::string& answer) { return PacketReader(answer.data(), static_cast<int>(answer.size())).Get<WORD>(dp::kAnswerCodeAt); }

TEST_F(DownloadAnswersTest, TheMarketListNamesEveryMarketWithStocks) {
    const std::vector<std::string> answers = Ask({.kind = dp::kKindMarketList, .period = 0, .codes = {}});
    ASSERT_EQ(answers.size(), 1u);
    const PacketReader list(answers[0].data(), static_cast<int>(answers[0].size()));
    EXPECT_EQ(list.Type(), kPacketDownload);
    EXPECT_EQ(list.Get<WORD>(dp::kAnswerCodeAt), dp::kAnswerMarketList);
    // In a market list the length field counts entries, whereas in a bar answer it counts bytes.
    ASSERT_EQ(list.Get<DWORD>(dp::kAnswerLengthAt), 2u);
    ASSERT_EQ(list.Length(), dp::kAnswerDataAt + 2 * dp::kMarketEntrySize);
    EXPECT_EQ(list.Get<WORD>(dp::kAnswerDataAt), 0x1100);
    EXPECT_EQ(list.TextAt(dp::kAnswerDataAt + 2), "国内股票-上证证券");
    EXPECT_EQ(list.Get<WORD>(dp::kAnswerDataAt + dp::kMarketEntrySize), 0x1200);
}

TEST_F(DownloadAnswersTest, AMarketsStocksAreAnsweredWithinTheDatesThenTheEnd) {
    // A code with a market type and no stock text asks for all stocks of that market.
    StockCode market;
    market.marketType = 0x1100;
    std::vector<std::string> answers = Ask({.start = 20120102, .end = 20120103, .codes = {market}});
    ASSERT_EQ(answers.size(), 2u) << "one stock has bars, then the end";
    const PacketReader bars(answers[0].data(), static_cast<int>(answers[0].size()));
    EXPECT_EQ(bars.CodeAt(8), disktest::Code(0x1101, "600000"));
    EXPECT_EQ(bars.Get<WORD>(dp::kAnswerCodeAt), dp::kAnswerMerge) << "a range merges";
    // Two bars of 40 bytes each: the range of 20120102 to 20120103 leaves out the first and last
    // stored days.
    ASSERT_EQ(bars.Get<DWORD>(dp::kAnswerLengthAt), 80u);
    KLineArray got;
    ASSERT_TRUE(DecodeBars(bars.BytesFrom(dp::kAnswerDataAt), got));
    EXPECT_EQ(disktest::Times(got), (std::vector<std::int32_t>{20120102, 20120103}));
    EXPECT_EQ(AnswerCode(answers[1]), dp::kAnswerEnd);

    // Without dates all four stored bars are sent, 4 * 40 = 160 bytes.
    answers = Ask({.codes = {disktest::Code(0x1101, "600000")}});
    ASSERT_EQ(answers.size(), 4u) << "the answers so far and two more";
    EXPECT_EQ(AnswerCode(answers[2]), dp::kAnswerReplace) << "the whole history replaces";
    EXPECT_EQ(PacketReader(answers[2].data(), static_cast<int>(answers[2].size())).Get<DWORD>(dp::kAnswerLengthAt), 160u);
}

TEST_F(DownloadAnswersTest, CodesBeyondTheRequestAreNotRead) {
    dp::Request request{.codes = {disktest::Code(0x1101, "600000")}};
    std::string bytes = dp::BuildRequest(request);
    // The packet now claims 100 codes although it was built with one, so the reader must limit the
    // count by the packet's length.
    bytes[dp::kCodeCountAt] = 100;
    bytes.resize(dp::kCodesAt + 8);
    const std::vector<std::string> answers = AnswerDownloadRequest(PacketReader(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_TRUE(answers.empty()) << "a request shorter than its head is none";
    // The packet is now its full head plus eight bytes, room for one code, with the added bytes
    // zeroed.
    bytes.resize(dp::kRequestHead + 8, '\0');
    const std::vector<std::string> fitted = AnswerDownloadRequest(PacketReader(bytes.data(), static_cast<int>(bytes.size())));
    ASSERT_EQ(fitted.size(), 2u) << "only the codes that fit are answered";
    // The length is given because the marker contains zero bytes, which would otherwise end the
    // string early.
    EXPECT_EQ(BatchEndMarker(), std::string("\x05\x19\0\0", 4));
}

}  // namespace downloadanswers_test
