/*
 * Each test builds a statement file in memory, installs it through FinanceStatmentFile and
 * compares the returned message, the per-stock files and the saved stamp with what the input
 * should yield. Statement lays out one record and SourceFile puts a header before the records.
 * Install writes that file, raises the continue flag and runs the job. Tests that must show
 * whether old data survives first plant stock 999999 with stamp 7, so a replaced installation can
 * be told from an untouched one.
 */
#include "disk/jobs/FinanceStatmentFile.h"

#include <cstring>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/DataJobFixture.h"

namespace disktest {
namespace {

// A statement record: code, period key, update stamp and every value v.
std::string Statement(const char* code, std::int32_t period, std::int32_t stamp, float v = 1.5f) {
    // The record starts zeroed, so a code shorter than six bytes is padded with zeros, while one
    // of six fills its field with no terminator.
    std::string record(FinanceStatmentFile::kRecordSize, '\0');
    std::memcpy(record.data(), code, std::min<std::size_t>(std::strlen(code), 6));
    std::memcpy(record.data() + 6, &period, 4);
    std::memcpy(record.data() + 10, &stamp, 4);
    // The values begin at byte 14 and fill the record exactly: 14 + 118 * 4 = 486 bytes, the size
    // the progress figures below count with.
    for (int i = 0; i < 118; ++i) std::memcpy(record.data() + 14 + i * 4, &v, 4);
    return record;
}

// The 16-byte header holds the file type at byte 0 and the version at byte 8, with the rest zero.
// The tail is appended raw, to try bytes that make up no whole record.
std::string SourceFile(const std::vector<std::string>& records, std::int32_t version = 2, const std::string& tail = {}) {
    std::string bytes(16, '\0');
    const std::int32_t magic = 20040401;
    std::memcpy(bytes.data(), &magic, 4);
    std::memcpy(bytes.data() + 8, &version, 4);
    for (const std::string& record : records) bytes += record;
    return bytes + tail;
}

const CString kSource = "C:\\JolenStar\\hisfinance.dat";

class FinanceStatmentFileTest : public DataJobTest {
protected:
    CString Install(const std::string& bytes) {
        WriteProgramFile(kSource, bytes);
        // The flag must go up again for each run: a test that stops the job leaves it at 0, and
        // the next installation would begin already stopped.
        continueFlag_ = 1;
        FinanceStatmentFile statements;
        return statements.InstallStatementFile(InstallRequest(kSource, kDataJobFinanceStatements),
                                               ContinueFlag(&continueFlag_));
    }
    static std::string StockFile(const char* code) {
        return ReadProgramFile(GetAppPath(kPathFinancialData) + code + ".dat");
    }
    // The default of -1 tells a stamp that was never saved from a saved 0.
    static int LastUpdated() { return GetApplicationProfile()->GetProfileInt("LastUpdated", "hisfinance.dat", -1); }
    // A previous installation: one stock's file and its stamp.
    static void InstallEarlierStatements() {
        WriteProgramFile(GetAppPath(kPathFinancialData) + "999999.dat", Statement("999999", 1, 7));
        GetApplicationProfile()->WriteProfileInt("LastUpdated", "hisfinance.dat", 7);
    }
};

TEST_F(FinanceStatmentFileTest, InstallsWholeRecordsIntoAFreshFolder) {
    InstallEarlierStatements();
    const CString result = Install(SourceFile({Statement("600000", 1, 30), Statement("000001", 1, 40)}, 2,
                                              std::string(100, '\x7F')));
    EXPECT_EQ(result, "成功安装了2个数据,请到C:\\JolenStar\\FinancialData\\查看安装结果");
    EXPECT_EQ(StockFile("600000"), Statement("600000", 1, 30));
    EXPECT_EQ(StockFile("000001"), Statement("000001", 1, 40));
    EXPECT_EQ(StockFile("999999"), "<missing>");
    EXPECT_EQ(LastUpdated(), 40);
    // A step before each record and a last one with every byte done.
    const std::int32_t length = 16 + 2 * 486 + 100;
    // The 100 tail bytes are too few for a record and get no step of their own, yet the last step
    // counts them: done runs 16, 502, 1088.
    ASSERT_EQ(progress_.size(), 3u);
    EXPECT_EQ(progress_[0].code, kJobStep);
    EXPECT_EQ(progress_[0].value, length);
    EXPECT_EQ(progress_[0].done, 16);
    EXPECT_EQ(progress_[1].done, 16 + 486);
    EXPECT_EQ(progress_[2].done, length);
}

TEST_F(FinanceStatmentFileTest, RefusedFilesKeepTheInstalledStatements) {
    InstallEarlierStatements();
    const struct {
        std::string bytes;
        const char* result;
    } cases[] = {
        {SourceFile({Statement("600000", 1, 30)}, 1),
         "试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:20040401 版本:1"},
        {SourceFile({Statement("600000", 1, 30).substr(0, 485)}), "试图安装没有数据的文件,失败!"},
        {std::string("PK"), "试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:19280 版本:0"},
    };
    // The rows are a wrong version, a record one byte short of whole, and a two-byte file. In the
    // last, "PK" reads as 0x4B50, the 19280 of the message, and the absent version reads as 0. A
    // refusal has to come before the old statements are cleared.
    for (const auto& c : cases) {
        EXPECT_EQ(Install(c.bytes), c.result);
        EXPECT_EQ(StockFile("999999"), Statement("999999", 1, 7));
        EXPECT_EQ(LastUpdated(), 7);
    }
    FinanceStatmentFile statements;
    EXPECT_EQ(statements.InstallStatementFile(InstallRequest("C:\\JolenStar\\none.dat"), ContinueFlag()),
              "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！");
}

TEST_F(FinanceStatmentFileTest, ThePeriodsRecordWithTheHighestStampRemains) {
    // Both orders are tried, so the result cannot depend on which duplicate comes last. Stamps
    // compete only within a period: 20040331 stays with stamp 3 although the other period has 9,
    // and the saved stamp is the highest of all, not the last one read.
    for (const bool newerFirst : {false, true}) {
        const std::string older = Statement("600000", 20031231, 5, 1.0f);
        const std::string newer = Statement("600000", 20031231, 9, 2.0f);
        const std::string nextPeriod = Statement("600000", 20040331, 3, 3.0f);
        Install(SourceFile(newerFirst ? std::vector{newer, older, nextPeriod} : std::vector{older, newer, nextPeriod}));
        EXPECT_EQ(StockFile("600000"), newer + nextPeriod) << newerFirst;
        EXPECT_EQ(LastUpdated(), 9);
    }
}

TEST_F(FinanceStatmentFileTest, RecordsWithoutValuesOrAUsableCodeAreSkipped) {
    // Values of 0.0004 count as none, and the second code is a path that fills all six bytes.
    // Stamps 50 and 60 belong to skipped records, so the saved stamp is 0.
    Install(SourceFile({Statement("600000", 1, 30, 0.0004f), Statement("..\\..\\", 1, 50), Statement("", 1, 60)}));
    EXPECT_EQ(StockFile("600000"), "");
    EXPECT_EQ(LastUpdated(), 0);
    EXPECT_FALSE(plat::PathExists("C:\\JolenStar\\.dat"));
}

TEST_F(FinanceStatmentFileTest, StoppingKeepsWhatWasInstalled) {
    InstallEarlierStatements();
    std::vector<std::string> records;
    for (const char* code : {"600000", "600001", "600002", "600003", "600004"}) records.push_back(Statement(code, 1, 10));
    // The order matters: the pass stopped at the first step checks that the files and stamp 10 of
    // the pass before it are still there.
    for (const int stopAfter : {3, 0}) {
        progress_.clear();
        onProgress_ = [&](const DataJobProgressRecord& record) {
            // A step comes before its record, so clearing the flag at 16 + 3 * 486 = 1474 lets
            // three records in and keeps the fourth out.
            if (record.done == 16 + stopAfter * 486) ContinueFlag(&continueFlag_).Store(0);
        };
        const CString result = Install(SourceFile(records));
        if (stopAfter == 0) {
            EXPECT_EQ(result, "被用户强制终止, 没有安装任何数据!");
            // The statements installed before stay whole.
            EXPECT_EQ(StockFile("600002"), Statement("600002", 1, 10));
            EXPECT_EQ(StockFile("600003"), "<missing>");
        } else {
            EXPECT_EQ(result, "被用户强制终止,但已成功安装了3个数据,请到C:\\JolenStar\\FinancialData\\查看安装结果\r\n\r\n");
            EXPECT_EQ(StockFile("600002"), Statement("600002", 1, 10));
            EXPECT_EQ(StockFile("600003"), "<missing>");
            EXPECT_EQ(StockFile("999999"), "<missing>");
        }
        EXPECT_EQ(LastUpdated(), 10);
    }
}

}  // namespace
}  // namespace disktest
