/*
 * Runs whole data jobs, installs and one export, and checks what they leave behind: day bars in
 * the local files, the closing log text and the progress records sent to the page window. A test
 * writes its source with the fixture's byte builders, lets RunJob carry the job through on a
 * worker thread, and only then reads the bars back to compare them byte for byte. SetUp prepares
 * the data paths and the market tables before a job starts. Records pile up in progress_ and logs_
 * during a test, so Log and Finished look at the last entry.
 */
#include "disk/jobs/DataJobDriver.h"

#include <cstring>

#include "disk/files/BarFiles.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/jobs/VtqFormat.h"
#include "foundation/DateTime.h"
#include "platform/core/Zip.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/DataJobFixture.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace {

// Ends in a backslash so that a file name can be appended directly.
const CString kInput = "C:\\JolenStar\\in\\";

// Times are counted up as plain integers, not as calendar days: Days(20000101, 1200, 10) runs from
// 20000101 to 20001300. The opens rise with them, so a bar that is shifted or swapped shows up in
// a comparison.
KLineArray Days(int first, int count, int open) {
    KLineArray bars;
    for (int i = 0; i < count; ++i) bars.push_back(Bar(first + i, open + i, 1000 + i));
    return bars;
}

// The bars as a ".vtq" file gives them back.
KLineArray AsImported(KLineArray bars) {
    // The parameter is a copy, so the caller's bars keep their own extra and flags and can still
    // be compared unchanged.
    for (KLineRecord& bar : bars) {
        bar.extra = 0x7FFFFFFF;
        bar.flags = 0;
    }
    return bars;
}

// The sizes are compared before memcmp, which would otherwise read past the shorter array. A null
// pointer, meaning no local bars, counts as a mismatch rather than a crash.
bool SameBars(const KLineArray* read, const KLineArray& expected) {
    return read != nullptr && read->size() == expected.size() &&
           std::memcmp(read->data(), expected.data(), expected.size() * sizeof(KLineRecord)) == 0;
}

class DataJobDriverTest : public DataJobTest {
protected:
    // The base part must come first, as it sets up the profile and window. Index 000001 in
    // Shanghai and stock 000001 in Shenzhen are both listed, so a mix-up of markets can be
    // noticed.
    void SetUp() override {
        DataJobTest::SetUp();
        InitLocalDataPaths();
        AddMarket(0x1100, {{0x1100, "000001"}, {0x1101, "600000"}, {0x1101, "600001"}});
        AddMarket(0x1200, {{0x1201, "000001"}});
    }
    static const KLineArray* LocalBars(const StockCode& code) { return ReadWholeBarFile(kBarKindDay, code); }
    std::string Log() const { return logs_.empty() ? "<no log>" : logs_.back(); }
    // Gives 0 when the last record is not the finishing one, which keeps a job that never reported
    // its end apart from the results 1 and -1.
    std::int32_t Finished() const {
        return !progress_.empty() && progress_.back().code == kJobFinished ? progress_.back().value : 0;
    }
};

TEST_F(DataJobDriverTest, AVtqFileIsInstalledIntoTheLocalBarFiles) {
    const KLineArray shanghai = Days(20031001, 3, 10);
    const KLineArray shenzhen = Days(20031008, 2, 50);
    // The second block names the market type 0x1200, yet its bars are expected under the stock's
    // listed type 0x1201. The Shanghai index with the same digits must stay without bars.
    WriteProgramFile(kInput + "x.vtq", VtqFileBytes({{kShanghaiStock, shanghai}, {Code(0x1200, "000001"), shenzhen}}));
    RunJob(InstallRequest(kInput + "x.vtq"));
    EXPECT_TRUE(SameBars(LocalBars(kShanghaiStock), AsImported(shanghai)));
    EXPECT_TRUE(SameBars(LocalBars(kShenzhenStock), AsImported(shenzhen)));
    EXPECT_EQ(LocalBars(kShanghaiIndex), nullptr);
    EXPECT_EQ(Log(),
              "提示信息开始\r\n\r\n"
              "):安装文件 C:\\JolenStar\\in\\x.vtq 数据开始!!!\r\n\r\n"
              " 0000.股票 600000-600000 数据成功安装!\r\n"
              " 0001.股票 000001-000001 数据成功安装!\r\n"
              "\r\n):安装文件 C:\\JolenStar\\in\\x.vtq 数据结束!!!\r\n\r\n"
              "提示信息终止\r\n\r\n");
    // Start; the reader's file and two blocks; the stocks; the end.
    EXPECT_EQ(ProgressCodes(), (std::vector<std::int32_t>{0, 5, 5, 5, 5, 5, 5, 5, 5, 2}));
    // Index 0 is the start and index 9 the end. With two stocks the value is 4, and done goes from
    // 0 at index 4 to 4 at index 8, two steps for each stock.
    EXPECT_EQ(progress_[4].value, 4);
    EXPECT_EQ(progress_[4].done, 0);
    EXPECT_EQ(progress_[8].done, 4);
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(logs_.size(), 1u);
    // The job runs on the worker, but its messages must be served by the thread that owns the
    // window.
    EXPECT_EQ(foreignThreadMessages_, 0);
    // The job must hand the lent flag back as 0, the value it had before the start.
    EXPECT_EQ(continueFlag_, 0);
}

TEST_F(DataJobDriverTest, InstalledBarsMergeIntoTheStoredHistory) {
    // Years of stored days; the file brings the last two again, changed, and three new ones.
    const KLineArray stored = Days(20000101, 1200, 10);
    const BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, kShanghaiStock);
    ASSERT_EQ(SaveAfterHoursData(&barQuery, stored.data(), static_cast<int>(stored.size())), 1);
    // The last stored time is 20001300, so the received bars run from 20001299 to 20001303. Their
    // opens start at 5000, which tells a replaced bar from a stored one.
    const KLineArray received = Days(stored.back().time - 1, 5, 5000);
    WriteProgramFile(kInput + "recent.vtq", VtqFileBytes({{kShanghaiStock, received}}));
    RunJob(InstallRequest(kInput + "recent.vtq"));
    // 1198 untouched bars stay as they were saved, and the 5 received ones follow in their
    // imported form, 1203 in all.
    KLineArray expected(stored.begin(), stored.end() - 2);
    const KLineArray imported = AsImported(received);
    expected.insert(expected.end(), imported.begin(), imported.end());
    EXPECT_TRUE(SameBars(LocalBars(kShanghaiStock), expected));
    EXPECT_EQ(Finished(), 1);
}

TEST_F(DataJobDriverTest, AnExportedDateRangeInstallsBackIdentically) {
    const KLineArray shanghai = Days(20031001, 10, 10);
    const KLineArray shenzhen = Days(20031001, 10, 50);
    for (const auto& [code, bars] : {std::pair{kShanghaiStock, shanghai}, std::pair{kShenzhenStock, shenzhen}}) {
        const BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, code);
        ASSERT_EQ(SaveAfterHoursData(&barQuery, bars.data(), static_cast<int>(bars.size())), 1);
    }
    DataJobRequest exportJob;
    exportJob.flags = kDataJobExport;
    exportJob.window = window_;
    exportJob.exportRequest = {20031003, 20031006, kInput + "range.vtq", 0, 0};
    // The export writes its result here, and no WriteProgramFile call has created the folder in
    // this test.
    CreateFolderPath(kInput, TRUE);
    RunJob(exportJob);
    EXPECT_EQ(Log(), "提示信息开始\r\n\r\n^_^ 数据生成成功,结果文件:C:\\JolenStar\\in\\range.vtq\r\n\r\n提示信息终止\r\n\r\n");
    EXPECT_EQ(Finished(), 1);

    // With the local data gone and the paths set up anew, the bars read below can only come from
    // the exported file.
    ASSERT_TRUE(DeleteFolderTree(GetAfterHoursDataRoot()));
    ResetLocalDataPaths();
    InitLocalDataPaths();
    RunJob(InstallRequest(kInput + "range.vtq"));
    // Both ends of the range are included: 20031003 is at index 2 and 20031006 at index 5, so four
    // bars return, up to but not including index 6.
    EXPECT_TRUE(SameBars(LocalBars(kShanghaiStock), AsImported(KLineArray(shanghai.begin() + 2, shanghai.begin() + 6))));
    EXPECT_TRUE(SameBars(LocalBars(kShenzhenStock), AsImported(KLineArray(shenzhen.begin() + 2, shenzhen.begin() + 6))));
}

TEST_F(DataJobDriverTest, ADataFolderInstallsEachMarketFromItsOwnDayFolder) {
    const KLineArray index = Days(20031001, 2, 1300);
    const KLineArray stock = Days(20031001, 3, 7);
    // Both files are called 000001, so only the market folder tells the index from the stock. The
    // folder names differ in case from those in the log, and must be found all the same.
    WriteProgramFile("C:\\JolenStar\\imp\\Data\\shase\\day\\000001", EncodeBars(index.data(), 2));
    WriteProgramFile("C:\\JolenStar\\imp\\Data\\SZNSE\\day\\000001", EncodeBars(stock.data(), 3));
    RunJob(InstallRequest("C:\\JolenStar\\imp\\Data"));
    // Unlike bars from a ".vtq" file, these must arrive with extra and flags unchanged, so
    // AsImported is not applied.
    EXPECT_TRUE(SameBars(LocalBars(kShanghaiIndex), index));
    EXPECT_TRUE(SameBars(LocalBars(kShenzhenStock), stock));
    const std::string log = Log();
    const std::size_t shanghai = log.find("):安装文件 C:\\JolenStar\\imp\\Data\\shase\\DAY\\ 数据开始!!!");
    const std::size_t shenzhen = log.find("):安装文件 C:\\JolenStar\\imp\\Data\\sznse\\DAY\\ 数据开始!!!");
    EXPECT_NE(shanghai, std::string::npos);
    EXPECT_LT(shanghai, shenzhen);
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(GetBarImportFolder(), "");
}

TEST_F(DataJobDriverTest, SourcesThatCannotBeReadAreReported) {
    WriteProgramFile(kInput + "notes.txt", "hello");
    WriteProgramFile(kInput + "bad.vtq", std::string(40, 'x'));
    // An unknown format ends the job with -1. A source of a known kind that cannot be read is
    // reported by its own progress record, and the job still finishes with 1. The path without an
    // extension is taken for a folder, as the backslash added in the log shows.
    const struct {
        CString path;
        const char* line;
        std::int32_t finished;
        bool unreadable;
    } cases[] = {
        {kInput + "notes.txt", "提示信息开始\r\n\r\n无法识别的数据格式!!!\r\n\r\n提示信息终止\r\n\r\n", -1, false},
        {kInput + "bad.vtq",
         "提示信息开始\r\n\r\n初始化文件 C:\\JolenStar\\in\\bad.vtq 失败，请您确认磁盘空间是否够用!!!\r\n\r\n"
         "提示信息终止\r\n\r\n",
         1, true},
        {kInput + "missing",
         "提示信息开始\r\n\r\n初始化文件 C:\\JolenStar\\in\\missing\\ 失败，请您确认磁盘空间是否够用!!!\r\n\r\n"
         "提示信息终止\r\n\r\n",
         1, true},
    };
    for (const auto& c : cases) {
        // Keeps the count of unreadable records below to this one run; Log needs no clearing
        // because it takes the newest text.
        progress_.clear();
        RunJob(InstallRequest(c.path));
        EXPECT_EQ(Log(), c.line) << c.path.str();
        EXPECT_EQ(Finished(), c.finished) << c.path.str();
        const std::vector<std::int32_t> codes = ProgressCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), kJobSourceUnreadable), c.unreadable ? 1 : 0);
    }
}

// The volume 123456 is stored as 123, while the amount 5000 is kept as it is. Prices are stored in
// thousandths, so an open of 10.0 becomes 10000.
TEST_F(DataJobDriverTest, DadVolumesAreStoredInThousands) {
    const DadBar bar{DateToTime(20031001) + 15 * 3600, 10.0f, 11.0f, 9.0f, 10.5f, 5000.0f, FloatBits(123456.0f)};
    WriteProgramFile(kInput + "day.dad", DadBlockBytes("SH600000", {bar}));
    RunJob(InstallRequest(kInput + "day.dad"));
    const KLineArray* bars = LocalBars(kShanghaiStock);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(BarField(bars->front(), 24), 123u);
    EXPECT_EQ(BarField(bars->front(), 20), 5000u);
    EXPECT_EQ(bars->front().open, 10000);
}

TEST_F(DataJobDriverTest, StoppingKeepsTheStocksInstalledSoFar) {
    WriteProgramFile(kInput + "x.vtq", VtqFileBytes({{kShanghaiStock, Days(20031001, 2, 10)},
                                                     {Code(0x1100, "600001"), Days(20031001, 2, 20)}}));
    // Two stocks make four steps, so done == 2 falls between them. Clearing the flag there lets
    // the first stock stand and keeps the second from being installed.
    onProgress_ = [&](const DataJobProgressRecord& record) {
        if (record.code == kJobStep && record.value == 4 && record.done == 2) ContinueFlag(&continueFlag_).Store(0);
    };
    RunJob(InstallRequest(kInput + "x.vtq"));
    EXPECT_NE(LocalBars(kShanghaiStock), nullptr);
    EXPECT_EQ(LocalBars(Code(0x1101, "600001")), nullptr);
    EXPECT_EQ(Finished(), -1);
    EXPECT_NE(Log().find(" 0000.股票 600000-600000 数据成功安装!\r\n\r\n被用户强制终止!!!\r\n\r\n提示信息终止"),
              std::string::npos);
}

TEST_F(DataJobDriverTest, AZippedFileInstallsWithoutAWindow) {
    WriteProgramFile(kInput + "x.vtq", VtqFileBytes({{kShanghaiStock, Days(20031001, 2, 10)}}));
    ASSERT_TRUE(plat::ZipFiles((kInput + "bars.zip").str(), {(kInput + "x.vtq").str()}));
    // Leaves the archive as the only possible source of the bars.
    ASSERT_TRUE(DeleteFile(kInput + "x.vtq"));
    DataJobRequest request = InstallRequest(kInput + "bars.zip");
    // Without a window there is nobody to report to, so the stored bars are the only sign of
    // success.
    request.window = HWND();
    RunJob(request);
    EXPECT_NE(LocalBars(kShanghaiStock), nullptr);
    EXPECT_TRUE(progress_.empty());
    EXPECT_TRUE(logs_.empty());
}

TEST_F(DataJobDriverTest, AFinanceStatementFileIsInstalledAndAnnounced) {
    WriteProgramFile(kInput + "hisfinance.dat", "short");
    RunJob(InstallRequest(kInput + "hisfinance.dat", kDataJobFinanceStatements));
    // The type in the log is the file's first four bytes read as a little-endian number: "shor" is
    // 0x726F6873, or 1919903859. Even though this install fails, the job finishes with 1 and the
    // notice is sent once.
    EXPECT_EQ(Log(),
              "提示信息开始\r\n\r\n操作:\r\n安装财务报表分析数据文件\r\n\r\n路径:\r\nC:\\JolenStar\\in\\hisfinance.dat"
              "\r\n\r\n信息:\r\n试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:1919903859 版本:0"
              "\r\n\r\n提示信息终止\r\n\r\n");
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(statementNotices_, 1);
}

}  // namespace
}  // namespace disktest
