/*
 * Checks the answers that are built straight from stored files for finance, ranking and mass-data
 * requests. A test writes a file where the local path functions expect it, sends a request packet
 * laid out by offsets and compares the answer's bytes. Files or requests of the wrong length must
 * give no answer, and for rankings and mass data a log line as well.
 */
#include "disk/offline/FileAnswers.h"
#include "disk/files/LocalDataPaths.h"
#include "tests/disk/ReceivedDataFixture.h"

namespace disktest {
namespace file_answers_test {

const StockCode kStock = Code(0x1101, "600001");
const StockCode kMarket = Code(0x1101, "");

class FileAnswersTest : public ReceivedDataTest {
protected:
    void SetUp() override {
        ReceivedDataTest::SetUp();
        AddMarket(0x1100, {{0x1101, "600001"}});
    }
    static void Write(const CString& path, const std::string& bytes) {
        ASSERT_TRUE(plat::ReplaceFileContents(path.str(), bytes));
    }
    // The number at offset 26 selects the stored file, matching the second argument of
    // Get81FilePath.
    static Packet RankingRequest(std::int16_t number) {
        return Packet(0x0205, kMarket)
            .At(20, WORD{0x1101})
            .At(22, std::int16_t{9})
            .At(24, WORD{0x01FF})
            .At(26, number)
            .Size(36);
    }
};

TEST_F(FileAnswersTest, FinanceAnswersCountWholeRecords) {
    const CString path = GetLocalDataFilePath(&kStock, kPacketFinance, kPathModeCodeText, nullptr, 0);
    // Eighty four-byte values are 320 bytes, two records of 160. The extra byte is ignored, and
    // the answer is 20 bytes of head plus 320 of data.
    Write(path, Values(80, 1) + "x");
    const std::string answer = Ask(Packet(0x0802, kStock));
    ASSERT_EQ(answer.size(), 340u);
    EXPECT_EQ(answer.substr(16, 2), Bytes(std::int16_t{2}));
    EXPECT_EQ(answer.substr(20), Values(80, 1));
    // 39 * 4 + 3 = 159 bytes, one short of a record, so there is nothing to answer with.
    Write(path, Values(39, 1) + "xyz");
    EXPECT_TRUE(Ask(Packet(0x0802, kStock)).empty());
}

TEST_F(FileAnswersTest, RankingFilesOfTheWrongLengthAreLogged) {
    const std::string file = std::string(24, 'h') + Values(40, 1);
    Write(Get81FilePath(0x1101, 3), file);
    const std::string answer = Ask(RankingRequest(3));
    // The first 16 bytes of the answer come from the request and the rest from the file, so the
    // file's own first 16 bytes are never sent.
    EXPECT_EQ(answer.substr(0, 16), RankingRequest(3).Bytes().substr(0, 16));
    EXPECT_EQ(answer.substr(16), file.substr(16));

    struct Case {
        std::int16_t number;
        std::string bytes;
        const char* log;
    };
    // An eight-byte file has the right remainder but no room for the header.
    const Case cases[] = {{4, file + "x", "81文件长度不合法:%s失败"},
                          {5, std::string(8, 'h'), "81文件长度不合法:%s失败"},
                          {6, "", "81文件长度<=于0:%s失败"}};
    // Every case uses its own file number, so the expected log line names a different path and
    // cannot be met by an earlier case.
    for (const Case& c : cases) {
        const CString path = Get81FilePath(0x1101, c.number);
        Write(path, c.bytes);
        EXPECT_TRUE(Ask(RankingRequest(c.number)).empty()) << c.number;
        CString line;
        line.Format(c.log, path.GetString());
        EXPECT_TRUE(Logged(line)) << c.number;
    }
}

TEST_F(FileAnswersTest, MassDataRequestsListingMoreMarketsThanTheyHoldAreLogged) {
    // The count at offset 152 promises three markets, but only one market type follows it.
    const Packet request = Packet(0x0901, kMarket).At(152, std::int32_t{3}).At(156, WORD{0x1101});
    EXPECT_TRUE(Ask(request).empty());
    EXPECT_TRUE(Logged("离线数据包长度错误:类型0901"));
}

}  // namespace file_answers_test
}  // namespace disktest
