/*
 * Checks the text that the run log functions write, the size at which the log is emptied, and
 * writing from several threads. The fixture stops the clock at a fixed time, so that expected
 * records can be spelled out with their time stamp. Tests write through WriteRunLog or
 * WriteErrorLine and read the whole file back.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"

namespace runlog_test {

constexpr const char* kLogPath = "C:\\JolenStar\\Setting\\runlog.dat";

std::string ReadLog() { return plat::ReadFileContents(kLogPath).value_or(""); }

// "Now" is 15 May 2012, 09:30:05 in Shanghai.
class RunLogTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Clock::InstallVirtual(0, 1337045405); }
    // The virtual clock would otherwise stay installed for the tests that run after this one.
    void TearDown() override { plat::Clock::InstallReal(); }
};

}  // namespace runlog_test

using runlog_test::ReadLog;
using runlog_test::RunLogTest;

TEST_F(RunLogTest, RecordsAndErrorLines) {
    // A line break inside the text is kept as it is; the second line gets no time stamp of its
    // own.
    WriteRunLog("first\r\nsecond");
    WriteErrorLine(kLogModuleFoundation, ".\\WriteReadStandardConfig", 120, kMemoryExceptionText);
    EXPECT_EQ(ReadLog(),
              "2012-05-15 09:30:05\tfirst\r\nsecond\r\n"
              "2012-05-15 09:30:05\t模块：VeDoded  文件：.\\WriteReadStandardConfig 行：120 \r\n"
              "\t\t\t描述：MemoryException\r\n");
}

TEST_F(RunLogTest, FileExceptionDescription) {
    const CFileException error(CFileException::fileNotFound, 2, "C:\\JolenStar\\x.dat");
    EXPECT_EQ(DescribeFileException(error), "File:C:\\JolenStar\\x.dat, cause:2, Oserror:2");
}

TEST_F(RunLogTest, EmptiedBeyondTenMebibytes) {
    const std::string record = "2012-05-15 09:30:05\tx\r\n";
    GetAppPath(kPathSetting);
    // A log of exactly the limit is still appended to. One byte more and it is emptied first,
    // leaving the new record alone.
    plat::ReplaceFileContents(runlog_test::kLogPath, std::string(kRunLogSizeLimit, 'a'));
    WriteRunLog("x");
    EXPECT_EQ(ReadLog().size(), kRunLogSizeLimit + record.size());

    plat::ReplaceFileContents(runlog_test::kLogPath, std::string(kRunLogSizeLimit + 1, 'a'));
    WriteRunLog("x");
    EXPECT_EQ(ReadLog(), record);
}

TEST_F(RunLogTest, ThreadsWriteWholeRecords) {
    constexpr int kThreads = 4;
    constexpr int kRecords = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            // The text is 8 + 200 characters long as long as the thread number has one digit. The
            // length check below relies on that.
            const std::string text = "thread " + std::to_string(t) + std::string(200, '.');
            for (int i = 0; i < kRecords; ++i) WriteRunLog(text.c_str());
        });
    }
    for (auto& writer : writers) writer.join();
    const std::string log = ReadLog();
    int records = 0;
    for (std::size_t pos = 0; pos < log.size(); ++records) {
        const std::size_t end = log.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        // Time stamp and tab take 20 characters, so a whole record has 228. Records mixed into
        // each other would break this length or the final count of 4 * 50 = 200.
        EXPECT_EQ(end - pos, 20u + 8u + 200u) << log.substr(pos, end - pos);
        pos = end + 2;
    }
    EXPECT_EQ(records, kThreads * kRecords);
}
