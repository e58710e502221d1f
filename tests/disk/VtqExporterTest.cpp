/*
 * Saves bar files, exports them to one .vtq file and takes that apart again to check header,
 * blocks, end mark, messages and progress. The second number given to Export is an end date when
 * it looks like one, a count when small, and 0 takes the dates from the first file. The stock
 * selection and the continue flag outlive a single export, so the fixture resets the one around a
 * test and the other before an export.
 */
#include "disk/jobs/VtqExporter.h"

#include <cstring>

#include "comm/StockSelection.h"
#include "disk/files/BarFiles.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/jobs/VtqFileReader.h"
#include "disk/jobs/VtqFormat.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/DataJobFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace disktest {
namespace {

const CString kTarget = "C:\\JolenStar\\out\\export.vtq";

KLineArray DayBars(std::initializer_list<int> dates) {
    KLineArray bars;
    // The second value follows the day of the month: 20031002 gives 2 * 10 = 20.
    for (const int date : dates) bars.push_back(Bar(date, date % 100 * 10));
    return bars;
}

// A ".vtq" file split into its header values and its blocks.
struct ParsedVtq {
    std::int32_t header[4] = {};
    std::vector<std::pair<StockCode, std::string>> blocks;
    bool ended = false;
};

ParsedVtq Parse(const std::string& bytes) {
    ParsedVtq parsed;
    std::memcpy(parsed.header, bytes.data(), sizeof parsed.header);
    std::size_t at = kVtqHeaderSize;
    // A block head gives the code and the length of the records after it. The loop ends at the
    // eight-byte end mark because that is shorter than a block head.
    while (at + kVtqBlockHeadSize <= bytes.size()) {
        StockCode code;
        std::uint32_t length = 0;
        std::memcpy(&code, bytes.data() + at + kVtqCodeOffset, sizeof code);
        std::memcpy(&length, bytes.data() + at + kVtqLengthOffset, sizeof length);
        parsed.blocks.emplace_back(code, bytes.substr(at + kVtqBlockHeadSize, length));
        at += kVtqBlockHeadSize + length;
    }
    // The length 8 is spelled out since the literal holds zero bytes; without it the string would
    // stop after the four 0xFF.
    parsed.ended = bytes.substr(at) == std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8);
    return parsed;
}

class VtqExporterTest : public DataJobTest {
protected:
    void SetUp() override {
        DataJobTest::SetUp();
        SetStockSelection({});
        InitLocalDataPaths();
        CreateFolderPath("C:\\JolenStar\\out\\", TRUE);
    }
    void TearDown() override {
        SetStockSelection({});
        DataJobTest::TearDown();
    }
    // ASSERT_EQ returns from the function it stands in, so this has to return void; a failure here
    // does not end the calling test.
    static void WriteDayFile(WORD market, const char* code, const KLineArray& bars) {
        const BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, Code(market, code));
        ASSERT_EQ(SaveAfterHoursData(&barQuery, bars.data(), static_cast<int>(bars.size())), 1);
    }
    CString Export(std::int32_t start, std::int32_t countOrEnd, int mode = 0, int minuteBars = 0) {
        ExportRequest request;
        request.startDate = start;
        request.countOrEndDate = countOrEnd;
        request.outputPath = kTarget;
        request.selectionMode = mode;
        request.minuteBars = minuteBars;
        // The exporter sets the flag for its own run: it starts here from 0, and storing 0 during
        // a run stops the job.
        continueFlag_ = 0;
        VtqExporter exporter;
        exporter.SetProgressTarget(window_, g_msgDownloadData);
        return exporter.Export(request);
    }
    static ParsedVtq Output() { return Parse(ReadProgramFile(kTarget)); }
};

TEST_F(VtqExporterTest, ADateRangeGivesOneBlockPerFileAndReadsBack) {
    WriteDayFile(0x1101, "600000", DayBars({20030930, 20031001, 20031002, 20031003}));
    WriteDayFile(0x1201, "000001", DayBars({20031001, 20031002, 20031003, 20031006}));
    WriteDayFile(0x1201, "000002", DayBars({20031003, 20031002, 20031001}));
    EXPECT_EQ(Export(20031001, 20031003), "^_^ 数据生成成功,结果文件:C:\\JolenStar\\out\\export.vtq\r\n\r\n");
    const ParsedVtq vtq = Output();
    EXPECT_EQ(vtq.header[0], kVtqMagic);
    EXPECT_EQ(vtq.header[1], 1710468000);  // the test's now
    EXPECT_EQ(vtq.header[2], 3);
    EXPECT_EQ(vtq.header[3], 4000);
    ASSERT_EQ(vtq.blocks.size(), 3u);
    EXPECT_TRUE(vtq.ended);
    // Blocks carry the market with its low byte cleared: 0x1101 becomes 0x1100. The reader below
    // still finds 0x1201.
    EXPECT_EQ(vtq.blocks[0].first, Code(0x1100, "600000"));
    EXPECT_EQ(vtq.blocks[1].first, Code(0x1200, "000001"));
    // Three dates at 30 bytes a record; 20030930 and 20031006 lie outside the range.
    for (const auto& block : vtq.blocks) EXPECT_EQ(block.second.size(), 90u);
    // Records follow the dates asked for, not the file's order.
    VtqFileReader reader;
    ASSERT_EQ(reader.Open(kTarget, ContinueFlag()), 1);
    BYTE request[28] = {};
    const StockCode code = Code(0x1201, "000002");
    std::memcpy(request + 20, &code, sizeof code);
    const KLineArray* bars = reader.ReadBars(request, 1);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(Times(*bars), (std::vector<std::int32_t>{20031001, 20031002, 20031003}));
    // A start, one step per file; the flag is handed back at the end.
    EXPECT_EQ(ProgressCodes(), (std::vector<std::int32_t>{kJobStarted, kJobStep, kJobStep, kJobStep}));
    EXPECT_EQ(progress_.back().value, 3);
    EXPECT_EQ(progress_.back().done, 3);
    EXPECT_EQ(continueFlag_, 0);
}

TEST_F(VtqExporterTest, ACountOfZeroTakesTheDatesOfTheFirstFile) {
    WriteDayFile(0x1101, "600000", DayBars({20031001, 20031002, 20031002}));
    WriteDayFile(0x1101, "600001", DayBars({20031002, 20031003, 20031001}));
    WriteDayFile(0x1201, "000001", DayBars({20031003}));
    // The start date is ignored. The first file gives 20031001 and 20031002, the repeated date
    // counting once.
    Export(20240101, 0);
    const ParsedVtq vtq = Output();
    // This counts the files gone through, not the blocks: the third file has neither date and gets
    // no block.
    EXPECT_EQ(vtq.header[2], 3);
    ASSERT_EQ(vtq.blocks.size(), 2u);
    EXPECT_EQ(vtq.blocks[0].second.size(), 60u);
    EXPECT_EQ(vtq.blocks[1].second.size(), 60u);
    // A first file of one date exports that date.
    WriteDayFile(0x1101, "600000", DayBars({20031003}));
    // 20031003 is in all three files. For a single date the success message is worded differently
    // than for a range.
    EXPECT_EQ(Export(20240101, 0), "^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:C:\\JolenStar\\out\\export.vtq!\r\n\r\n");
    EXPECT_EQ(Output().blocks.size(), 3u);
}

TEST_F(VtqExporterTest, TheStockSelectionPicksFilesInItsOrder) {
    for (const char* code : {"600000", "600001", "600002"}) WriteDayFile(0x1101, code, DayBars({20031001}));
    // Codes without a file are skipped, and 600001 is not selected, which leaves two files.
    SetStockSelection({Code(0x1101, "600002"), Code(0x1201, "000009"), Code(0x1101, "600000"), Code(0x1101, "600404")});
    Export(20031001, 1);
    const ParsedVtq vtq = Output();
    EXPECT_EQ(vtq.header[2], 2);
    ASSERT_EQ(vtq.blocks.size(), 2u);
    EXPECT_EQ(vtq.blocks[0].first, Code(0x1100, "600002"));
    EXPECT_EQ(vtq.blocks[1].first, Code(0x1100, "600000"));
}

TEST_F(VtqExporterTest, MinuteExportTakesEveryBarOfTheDay) {
    const StockCode code = Code(0x1101, "600000");
    KLineArray bars;
    // Times without a year, and with one (2003 and 2004).
    for (const std::int32_t time : {9300935, 10010935, 10011500, 10020935}) bars.push_back(Bar(time));
    // The leading digits count years from 1990: 1310011030 starts with 13, so it is 2003-10-01
    // 10:30.
    for (const std::int32_t time : {1310011030, 1410011030}) bars.push_back(Bar(time));
    const BarRequestSpec barQuery = BarQuery(kBarKindFiveMinutes, 1, code);
    ASSERT_EQ(SaveAfterHoursData(&barQuery, bars.data(), static_cast<int>(bars.size())), 1);
    EXPECT_EQ(Export(20031001, 1, 0, 1),
              "^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:C:\\JolenStar\\out\\export.vtq!\r\n\r\n");
    const ParsedVtq vtq = Output();
    ASSERT_EQ(vtq.blocks.size(), 1u);
    std::string expected;
    // Bars 1 and 2 carry no year and match by month and day; bar 4 is of 2003 and bar 5 of 2004.
    // AppendVtqRecord builds the expectation too, so the choice of bars is checked here, not the
    // record layout.
    for (const std::size_t i : {1, 2, 4}) AppendVtqRecord(expected, bars[i]);
    EXPECT_EQ(vtq.blocks[0].second, expected);
}

// A failed export writes nothing; an older file of the name stays as it
// was after a stop, an export without data or a full disk.
TEST_F(VtqExporterTest, FailuresLeaveNoOutputAndAnOlderFileAsItWas) {
    WriteDayFile(0x1101, "600000", DayBars({20031001}));
    WriteDayFile(0x1101, "600001", DayBars({20031001}));
    const std::string noTarget = "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n";
    // Month 13 is no date; 1969 is a real year but is refused with the same text.
    EXPECT_EQ(Export(20031301, 1), noTarget);
    EXPECT_EQ(Export(19690101, 20031003), noTarget);
    const CString noData = ":-( 没有找到任何数据,生成 C:\\JolenStar\\out\\export.vtq 失败!\r\n\r\n";
    EXPECT_EQ(Export(20050101, 20050102), noData);
    EXPECT_FALSE(plat::PathExists(kTarget.str()));
    // Clearing the flag at the first step acts as the user's stop.
    onProgress_ = [&](const DataJobProgressRecord& record) {
        if (record.code == kJobStep) ContinueFlag(&continueFlag_).Store(0);
    };
    const CString stopped = "O_O 用户终止生成C:\\JolenStar\\out\\export.vtq\r\n\r\n";
    EXPECT_EQ(Export(20031001, 3), stopped);
    EXPECT_FALSE(plat::PathExists(kTarget.str()));
    ExportRequest request;
    request.startDate = 20031001;
    request.countOrEndDate = 1;
    EXPECT_EQ(VtqExporter().Export(request), noTarget);

    // Left in place, the callback would stop the next export too.
    onProgress_ = nullptr;
    WriteDayFile(0x1101, "600002", DayBars({20031002}));
    Export(20031002, 1);
    const std::string older = ReadProgramFile(kTarget);
    ASSERT_EQ(Parse(older).blocks.size(), 1U);
    EXPECT_EQ(Export(20050101, 20050102), noData);
    {
        // The limit is the size of the older file with its one block; the new export has three
        // blocks and cannot fit. The inner scope lifts the limit before the last export.
        const testsupport::FileSizeLimit full(older.size());
        EXPECT_EQ(Export(20031001, 20031002), ":-( 操作文件:C:\\JolenStar\\out\\export.vtq失败\r\n\r\n");
    }
    onProgress_ = [&](const DataJobProgressRecord& record) {
        if (record.code == kJobStep) ContinueFlag(&continueFlag_).Store(0);
    };
    EXPECT_EQ(Export(20031001, 20031002), stopped);
    EXPECT_EQ(ReadProgramFile(kTarget), older);
}

}  // namespace
}  // namespace disktest
