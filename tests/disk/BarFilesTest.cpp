/*
 * Saves, merges and reads files of price bars in the test's program folder and compares them with
 * bytes assembled here field by field, so that the layout is checked without relying on the
 * encoder under test. Most tests write a file with WriteBarFile or a save, read it back through
 * one of the readers and compare the bar times or the whole content. Others make a save fail, by a
 * bad request, a blocked path, a full disk or a killed process, and check that the earlier file
 * survives or that the log names the reason. The local data paths have to be set up before a save
 * or read, which the fixture does.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "comm/ExRightsData.h"
#include "comm/PacketTypes.h"
#include "comm/RequestHeader.h"
#include "disk/files/BarFiles.h"
#include "disk/files/ExRightsAdjust.h"
#include "disk/files/PeriodBuilding.h"
#include "disk/files/RequestPayload.h"
#include "platform/base/ByteWriter.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"
#include "tests/support/PacketHeaders.h"

namespace barfiles_test {

using disktest::Bar;

const StockCode kStock = disktest::Code(0x1101, "600000");
const char kDayFile[] = "C:\\JolenStar\\data\\国内股票-上证证券\\day\\600000.day";

// A bar file's bytes, field by field.
std::string FileBytes(const KLineArray& bars) {
    // One bar takes 40 bytes: six 32-bit values (24), volume and extra (8), flags with two bytes
    // of padding (4) and the event id (4). The id is written as given, so a test that expects a
    // cleared id must set it to 0 in its own bars first.
    plat::ByteWriter out;  // not a packet: the bar file
    for (const KLineRecord& bar : bars) {
        for (std::int32_t value : {bar.time, bar.open, bar.high, bar.low, bar.close, bar.amount}) out.I32(value);
        out.U32(bar.volume);
        out.I32(bar.extra);
        out.I16(bar.flags);
        out.Zeros(2);
        out.U32(bar.eventId);
    }
    return out.Take();
}

// Times simply count up from first and opening prices from 100, so bar i opens at 100 + i. Nothing
// rolls over at the end of a month: a long run holds numbers that are no real dates, which suits
// only tests that do not roll bars into periods.
KLineArray Days(int count, std::int32_t first = 20120101) {
    KLineArray bars;
    for (int i = 0; i < count; ++i) bars.push_back(Bar(first + i, 100 + i));
    return bars;
}

// A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on with
// the failure already recorded.
void WriteBarFile(const CString& path, const std::string& bytes) {
    ASSERT_TRUE(plat::CreateFolders(path.Left(path.ReverseFind('\\') + 1).str()));
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), bytes));
}

// A history request of type 0x0402 with a 24-byte payload (count 3).
struct HistoryRequest {
    RequestHeader header;
    BarRequestSpec barQuery{};

    explicit HistoryRequest(const BarRequestSpec& s, std::int16_t count = 3)
        : header(testsupport::HeaderOf(kPacketBars, count)), barQuery(s) {}
};
// The readers find the payload by its offset behind the header, so the struct must have no
// padding: 20 bytes of header and 24 of payload make 44.
static_assert(sizeof(HistoryRequest) == 44 && offsetof(HistoryRequest, barQuery) == kPayloadAt);

// Copies the times out at once, so the result does not depend on the request or on what the reader
// holds later. No bars and a refused read both give an empty list; tests that must tell them apart
// call the reader themselves.
std::vector<std::int32_t> Read(const BarRequestSpec& barQuery, int mode) {
    const barfiles_test::HistoryRequest request(barQuery);
    const KLineArray* bars = ReadLocalHistoryData(&request, &request.barQuery, mode);
    return bars != nullptr ? disktest::Times(*bars) : std::vector<std::int32_t>{};
}

std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> times;
    for (std::int32_t t = first; t <= last; ++t) times.push_back(t);
    return times;
}

}  // namespace barfiles_test

using barfiles_test::Days;
using barfiles_test::kDayFile;
using barfiles_test::kStock;
using barfiles_test::Range;
using barfiles_test::Read;

class BarFilesTest : public disktest::DiskTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the data paths are laid out in the program folder it
        // prepares.
        DiskTest::SetUp();
        InitLocalDataPaths();
    }
};

TEST_F(BarFilesTest, SavesTheExactLayoutWithoutEventIds) {
    KLineArray bars = Days(3);
    bars[1].flags = kBarHasEvent;
    bars[1].eventId = 99;
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock);
    ASSERT_EQ(SaveAfterHoursData(&barQuery, bars.data(), 3), 1);
    // The save was given event id 99, but the file must hold 0; the event flag of the same bar
    // stays.
    bars[1].eventId = 0;
    EXPECT_EQ(disktest::ReadProgramFile(kDayFile), barfiles_test::FileBytes(bars));

    // Period 7 on day bars names a file of its own in the week folder. One saved bar makes it 40
    // bytes long.
    const BarRequestSpec week = disktest::BarQuery(kBarKindDay, 7, kStock);
    ASSERT_EQ(SaveAfterHoursData(&week, bars.data(), 1), 1);
    EXPECT_EQ(disktest::ReadProgramFile("C:\\JolenStar\\data\\国内股票-上证证券\\week\\600000.week").size(), 40U);
}

// At 40 bytes a bar, 25000 bars make a file of 1,000,000 bytes. The times run from 1 to 25000, so
// the last one proves that the end of the file arrived as well.
TEST_F(BarFilesTest, LargeSavesReplaceTheWholeFile) {
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindMinute, 1, kStock);
    const KLineArray bars = Days(25000, 1);
    ASSERT_EQ(SaveAfterHoursData(&barQuery, bars.data(), 25000), 1);
    const barfiles_test::HistoryRequest request(barQuery);
    const KLineArray* read = ReadLocalHistoryData(&request, &request.barQuery, kReadAllUnrolled);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->size(), 25000U);
    EXPECT_EQ(read->back().time, 25000);
}

TEST_F(BarFilesTest, RefusedSavesAreLoggedAndWriteNothing) {
    const KLineArray bars = Days(2);
    // The same request is used twice: its kind is refused here, and accepted further down once the
    // servers build the periods.
    const BarRequestSpec ticks = disktest::BarQuery(0x0305, 1, kStock);
    EXPECT_EQ(SaveAfterHoursData(&ticks, bars.data(), 2), 0);
    const BarRequestSpec day = disktest::BarQuery(kBarKindDay, 1, kStock);
    EXPECT_EQ(SaveAfterHoursData(&day, bars.data(), 0), 0);
    EXPECT_EQ(SaveAfterHoursData(nullptr, bars.data(), 2), 0);
    // With ready-made periods only the servers' periods are kept.
    StockServerFlags = kServerBuildsPeriods;
    const BarRequestSpec odd = disktest::BarQuery(kBarKindDay, 5, kStock);
    EXPECT_EQ(SaveAfterHoursData(&odd, bars.data(), 2), 0);
    EXPECT_EQ(SaveAfterHoursData(&ticks, bars.data(), 2), 1);
    StockServerFlags = 0;
    // Without data paths even a valid day save is refused. The paths are set up again for the next
    // test by the fixture.
    ResetLocalDataPaths();
    EXPECT_EQ(SaveAfterHoursData(&day, bars.data(), 2), 0);

    const std::string log = disktest::ReadRunLog();
    EXPECT_NE(log.find("\t盘后数据保存:类型错误\r\n"), std::string::npos);
    EXPECT_NE(log.find("\t盘后数据保存:数据为空\r\n"), std::string::npos);
    EXPECT_NE(log.find("\t盘后数据保存:行情数据没有初始化或代码不存在\r\n"), std::string::npos);
    EXPECT_FALSE(plat::PathExists(kDayFile));
}

TEST_F(BarFilesTest, AFailedSaveIsLoggedWithThePath) {
    const KLineArray bars = Days(2);
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock);
    // A folder where the file belongs makes the replace fail.
    ASSERT_TRUE(plat::CreateFolders(std::string(kDayFile) + "\\x"));
    EXPECT_EQ(SaveAfterHoursData(&barQuery, bars.data(), 1), 0);
    EXPECT_NE(disktest::ReadRunLog().find(std::string("\t盘后数据保存:文件不能打开") + kDayFile + "\r\n"),
              std::string::npos);
}

TEST_F(BarFilesTest, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhatFailed) {
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock);
    ASSERT_EQ(SaveAfterHoursData(&barQuery, Days(3).data(), 3), 1);
    const std::string before = disktest::ReadProgramFile(kDayFile);
    {
        // Three bars take 120 bytes and fit under the limit of 1000, while 100 bars need 4000 and
        // fail midway. The limit ends with this block, before the file and the log are looked at.
        const testsupport::FileSizeLimit full(1000);
        EXPECT_EQ(SaveAfterHoursData(&barQuery, Days(100).data(), 100), 0);
    }
    EXPECT_EQ(disktest::ReadProgramFile(kDayFile), before);
    const std::string log = disktest::ReadRunLog();
    EXPECT_NE(log.find(std::string("\t盘后数据保存:磁盘已满,文件不能写入") + kDayFile + "\r\n"), std::string::npos);
    // A full disk must be told apart from a file that cannot be opened, so the other message may
    // not appear.
    EXPECT_EQ(log.find("文件不能打开"), std::string::npos);
    // The failed attempt must not leave its partly written temporary file beside the old one.
    EXPECT_EQ(testsupport::CountHiddenFiles(plat::HostPath(kDayFile).parent_path()), 0);
}

namespace barfiles_test {

// Bars of (time, open) pairs.
KLineArray Bars(std::initializer_list<std::pair<std::int32_t, std::int32_t>> bars) {
    KLineArray result;
    for (const auto& [time, open] : bars) result.push_back(Bar(time, open));
    return result;
}

}  // namespace barfiles_test

// The received bars may come unsorted and may repeat a time, the later one winning. In the third
// case 2, 4 and 6 are stored and 5, 1, 4 and 5 again arrive: 1 goes in front, 4 is replaced, 5
// ends with the opening price 51 of its second bar, and 2 and 6 stay.
TEST_F(BarFilesTest, MergedBarsReplaceBarsOfTheirTimeAndKeepTheRest) {
    using barfiles_test::Bars;
    const struct {
        const char* name;
        std::optional<std::string> stored;
        KLineArray received;
        KLineArray expected;
    } cases[] = {
        {"no file", std::nullopt, Bars({{3, 30}, {1, 10}}), Bars({{1, 10}, {3, 30}})},
        {"newer and overlapping", barfiles_test::FileBytes(Bars({{1, 1}, {2, 2}, {3, 3}})), Bars({{3, 30}, {4, 40}}),
         Bars({{1, 1}, {2, 2}, {3, 30}, {4, 40}})},
        {"older, between and repeated", barfiles_test::FileBytes(Bars({{2, 2}, {4, 4}, {6, 6}})),
         Bars({{5, 50}, {1, 10}, {4, 40}, {5, 51}}), Bars({{1, 10}, {2, 2}, {4, 40}, {5, 51}, {6, 6}})},
        {"empty file", std::string(), Bars({{7, 70}}), Bars({{7, 70}})},
    };
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock);
    for (const auto& c : cases) {
        // Each case starts without a file, so nothing of the case before can be merged in.
        plat::DeleteTree(kDayFile);
        if (c.stored) barfiles_test::WriteBarFile(kDayFile, *c.stored);
        EXPECT_EQ(MergeAfterHoursData(&barQuery, c.received.data(), static_cast<int>(c.received.size())), 1) << c.name;
        EXPECT_EQ(disktest::ReadProgramFile(kDayFile), barfiles_test::FileBytes(c.expected)) << c.name;
    }
    // Minute times of 2012 on pass 2^31 and still follow those of 2011.
    const BarRequestSpec minutes = disktest::BarQuery(kBarKindMinute, 1, kStock);
    constexpr std::int32_t kLate2011 = 0x7FFFFFF0;
    // As a signed number this time is negative, and a plain signed comparison would sort it before
    // 2011. Taken as unsigned, 0x80000010 follows 0x7FFFFFF0, and the new bar lands between the
    // two stored ones.
    constexpr auto kEarly2012 = static_cast<std::int32_t>(0x80000010u);
    const CString minuteFile = GetBarFilePath(minutes);
    barfiles_test::WriteBarFile(minuteFile, barfiles_test::FileBytes(Bars({{kLate2011, 1}, {kEarly2012 + 10, 2}})));
    const KLineArray between = Bars({{kEarly2012, 3}});
    EXPECT_EQ(MergeAfterHoursData(&minutes, between.data(), 1), 1);
    EXPECT_EQ(disktest::ReadProgramFile(minuteFile),
              barfiles_test::FileBytes(Bars({{kLate2011, 1}, {kEarly2012, 3}, {kEarly2012 + 10, 2}})));

    // A file that cannot be read is kept and the merge fails.
    const std::string unusable(84, 'x');
    barfiles_test::WriteBarFile(kDayFile, unusable);
    EXPECT_EQ(MergeAfterHoursData(&barQuery, between.data(), 1), 0);
    EXPECT_EQ(disktest::ReadProgramFile(kDayFile), unusable);
    const BarRequestSpec ticks = disktest::BarQuery(0x0305, 1, kStock);
    EXPECT_EQ(MergeAfterHoursData(&ticks, Days(2).data(), 2), 0);
    const std::string log = disktest::ReadRunLog();
    EXPECT_NE(log.find(std::string("\t盘后数据保存:文件不能读取") + kDayFile + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("\t盘后数据保存:类型错误\r\n"), std::string::npos);
}

namespace barfiles_test {

// Version v of the day file: up to 200 bars opening at v.
KLineArray VersionBars(int version) {
    KLineArray bars;
    // The number of bars changes from one version to the next: version 0 has 1 bar, version 1 has
    // 14 and version 16 has 9. Neighbouring versions therefore differ in length as well as in
    // price, and a mixture of two shows up.
    for (int i = 0; i < 1 + (version * 13) % 200; ++i) bars.push_back(Bar(20120101 + i, version));
    return bars;
}

// Tells which version the file holds after a kill. The process may die after the new file is in
// place but before it reports so, which is why the version after the reported one counts too. No
// value means that the file is damaged or holds neither; an empty file falls under this as well,
// since each version has at least one bar.
std::optional<int> HeldBarVersion(int reported) {
    KLineArray held;
    if (!DecodeBars(disktest::ReadProgramFile(kDayFile), held)) return std::nullopt;
    for (int version : {reported, reported + 1}) {
        if (disktest::Times(held) == disktest::Times(VersionBars(version)) &&
            (held.empty() || held.front().open == version)) {
            return version;
        }
    }
    return std::nullopt;
}

}  // namespace barfiles_test

TEST_F(BarFilesTest, AKilledSaveLeavesTheOldOrTheNewFileAndNoTemporaries) {
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock);
    const auto save = [&barQuery](int version) {
        const KLineArray bars = barfiles_test::VersionBars(version);
        return SaveAfterHoursData(&barQuery, bars.data(), static_cast<int>(bars.size())) == 1;
    };
    // A complete version 0 has to be in place before the first kill, so that there is an old file
    // to fall back on.
    ASSERT_TRUE(save(0));
    testsupport::KillLoop kills(4103);
    const testsupport::KillFigures figures = kills.Run(testsupport::KillCount(20), save,
                                                       barfiles_test::HeldBarVersion, [&] { save(0); });
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
    // The next run's first save clears what killed runs left.
    EXPECT_TRUE(testsupport::KillLoop::RunToEnd(save, 1));
    EXPECT_EQ(testsupport::CountHiddenFiles(plat::HostPath(kDayFile).parent_path()), 0);
}

// A window skips leaveOut bars at the end and takes the wanted ones before them. Of ten bars, 3
// wanted with 2 left out gives the 6th to the 8th; 8 wanted with 5 left out gives only the five
// that remain.
TEST_F(BarFilesTest, ReadsWindowsWholeFilesAndRolledFiles) {
    barfiles_test::WriteBarFile(kDayFile, barfiles_test::FileBytes(Days(10)));
    struct Case {
        int wanted;
        int leaveOut;
        std::vector<std::int32_t> times;
    } cases[] = {
        {3, 0, Range(20120108, 20120110)},
        {3, 2, Range(20120106, 20120108)},
        {8, 5, Range(20120101, 20120105)},  // shorter than asked: all but the left-out
        {10, 0, Range(20120101, 20120110)},
        {0, 0, {}},
        {3, 10, {}},
    };
    for (const auto& c : cases) {
        const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock, c.wanted, c.leaveOut);
        EXPECT_EQ(Read(barQuery, kReadWindow), c.times) << c.wanted << " " << c.leaveOut;
    }
    EXPECT_EQ(Read(disktest::BarQuery(kBarKindDay, 1, kStock), kReadAllUnrolled).size(), 10U);
    // Reading the whole file does not go together with a window on day bars: this request yields
    // nothing, though the file has ten bars.
    EXPECT_TRUE(Read(disktest::BarQuery(kBarKindDay, 1, kStock, 3, 1), kReadAllUnrolled).empty());
    EXPECT_EQ(disktest::Times(*ReadLocalDayData(kStock)), Range(20120101, 20120110));
    EXPECT_EQ(ReadLocalDayData(disktest::Code(0x1101, "600001")), nullptr);

    // The period names the file too. 2012-01-01 is a Sunday; 2-8 and 9-10
    // follow. The rolled read ignores the window; the others do not roll.
    barfiles_test::WriteBarFile(GetLocalDataFilePath(&kStock, kBarKindDay, 0, nullptr, 7),
                                barfiles_test::FileBytes(Days(10)));
    // Each week takes the time of its last bar, so the unfinished one ends on the 10th. Had the
    // window counted, leaving out 20 of 10 bars would have left nothing.
    EXPECT_EQ(Read(disktest::BarQuery(kBarKindDay, 7, kStock, 1, 20), kReadAllRolled),
              (std::vector<std::int32_t>{20120101, 20120108, 20120110}));
    EXPECT_EQ(Read(disktest::BarQuery(kBarKindDay, 7, kStock, 2), kReadWindow), Range(20120109, 20120110));
}

TEST_F(BarFilesTest, WholeFilesReadAlikeWhateverTheReaderHeldBefore) {
    // Shorter, longer by more than the room read beyond what a reader held,
    // the same, and longer by exactly that room.
    for (int count : {3, 2500, 2500, 10, 2058, 4200, 1}) {
        KLineArray bars = Days(count);
        for (KLineRecord& bar : bars) {
            bar.flags = kBarHasEvent;
            bar.eventId = 7;
        }
        barfiles_test::WriteBarFile(kDayFile, barfiles_test::FileBytes(bars));
        // The readers clear event ids, so the expected bars lose theirs after the file is written.
        for (KLineRecord& bar : bars) bar.eventId = 0;
        for (const KLineArray* read : {ReadLocalDayData(kStock), ReadWholeBarFile(kBarKindDay, kStock)}) {
            ASSERT_NE(read, nullptr) << count;
            EXPECT_EQ(barfiles_test::FileBytes(*read), barfiles_test::FileBytes(bars)) << count;
        }
    }
}

// The count in the header decides whether the payload is there. A count of 3 is just enough for
// the 24 bytes and 2 is too few; among negative counts -20 passes and -19 does not, and 0 is
// accepted too.
TEST_F(BarFilesTest, RequestsNeedTheirPayload) {
    barfiles_test::WriteBarFile(kDayFile, barfiles_test::FileBytes(Days(4)));
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock, 4);
    for (std::int16_t count : {0, 3, -20}) {
        const barfiles_test::HistoryRequest request(barQuery, count);
        EXPECT_NE(ReadLocalHistoryData(&request, &request.barQuery, kReadWindow), nullptr) << count;
    }
    for (std::int16_t count : {2, -19}) {
        const barfiles_test::HistoryRequest request(barQuery, count);
        EXPECT_EQ(ReadLocalHistoryData(&request, &request.barQuery, kReadWindow), nullptr) << count;
    }
    EXPECT_EQ(ReadLocalHistoryData(nullptr, &barQuery, kReadWindow), nullptr);
    const barfiles_test::HistoryRequest request(barQuery);
    EXPECT_EQ(ReadLocalHistoryData(&request, nullptr, kReadWindow), nullptr);
    // Count 3 covers 24 bytes but not 25, and the type in the header must be the one asked for.
    EXPECT_TRUE(HasPayload(&request, 24, 0x0402));
    EXPECT_FALSE(HasPayload(&request, 25, 0x0402));
    EXPECT_FALSE(HasPayload(&request, 24, 0x0401));
}

TEST_F(BarFilesTest, UnusableFilesAreIgnoredByEveryReader) {
    const std::string bytes = barfiles_test::FileBytes(Days(3));
    // The contents are two bars with four bytes over, nothing at all, and less than one bar.
    for (const std::string& content : {bytes.substr(0, 84), std::string(), std::string(7, '\xFF')}) {
        barfiles_test::WriteBarFile(kDayFile, content);
        for (int mode : {kReadWindow, kReadAllRolled, kReadAllUnrolled}) {
            EXPECT_TRUE(Read(disktest::BarQuery(kBarKindDay, 1, kStock, 2), mode).empty()) << content.size();
        }
        EXPECT_EQ(ReadWholeBarFile(kBarKindDay, kStock), nullptr);
        // Starts with one bar in it to show that decoding empties the list even when it fails.
        KLineArray decoded(1);
        // Empty content decodes successfully to no bars, yet the whole-file reader above returns
        // null for it as for the damaged ones.
        EXPECT_EQ(DecodeBars(content, decoded), content.empty());
        EXPECT_TRUE(decoded.empty());
    }
    KLineArray none;
    EXPECT_TRUE(DecodeBars(std::string_view(), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(BarFilesTest, DecodesFixturesAndClearsEventIds) {
    KLineArray bars = Days(2);
    bars[0].eventId = 1234;
    bars[0].flags = kBarHasEvent;
    KLineArray decoded;
    ASSERT_TRUE(DecodeBars(barfiles_test::FileBytes(bars), decoded));
    EXPECT_EQ(decoded[0].eventId, 0U);
    EXPECT_EQ(decoded[0].flags, kBarHasEvent);
    // The second bar opens at 101, and the Bar helper sets the close one above the opening price.
    EXPECT_EQ(decoded[1].close, 102);
    EXPECT_EQ(EncodeBars(decoded.data(), 2), barfiles_test::FileBytes(decoded));
    EXPECT_EQ(EncodeBars(nullptr, 2), "");
}

// The import folder comes before the program's own data: the same call returns 2 bars without it
// and 5 once it is set. Files there carry the bare code as their name, without kind or extension.
TEST_F(BarFilesTest, WholeFilesFromTheImportFolderInAnyLetterCase) {
    barfiles_test::WriteBarFile("C:\\JolenStar\\data\\国内股票-上证证券\\DAY\\600000.DAY",
                                barfiles_test::FileBytes(Days(2)));
    const KLineArray* own = ReadWholeBarFile(kBarKindDay, kStock);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->size(), 2U);

    barfiles_test::WriteBarFile("C:\\JolenStar\\imp\\600000", barfiles_test::FileBytes(Days(5)));
    SetBarImportFolder("C:\\JolenStar\\imp\\");
    const KLineArray* imported = ReadWholeBarFile(kBarKindDay, kStock);
    // The folder is a global setting, so it is cleared before the assertions, which could leave
    // the test early.
    SetBarImportFolder("");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->size(), 5U);
    EXPECT_EQ(GetBarImportFolder(), "");
}

TEST_F(BarFilesTest, DayBarsAreAdjustedForExRightsOnRequest) {
    // Ex-rights records are global, so the test starts from none and clears its own at the end.
    ClearExRightsData(TRUE);
    ASSERT_EQ(LoadExRightsData(CString()), 0);
    // A dividend of 1 on 2012-01-05 (price unit 1): earlier prices drop by 1.
    GetOrCreateExRights(&kStock)->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(20120105, 0, 0, 0, 1)));
    barfiles_test::WriteBarFile(kDayFile, barfiles_test::FileBytes(Days(10)));
    const BarRequestSpec barQuery = disktest::BarQuery(kBarKindDay, 1, kStock, 10);
    const barfiles_test::HistoryRequest request(barQuery);
    const KLineArray* adjusted = ReadLocalHistoryData(&request, &request.barQuery, kReadWindow, 1);
    ASSERT_NE(adjusted, nullptr);
    // Index 3 is 4 January, the last bar before the dividend: 103 becomes 102. Index 4 is the day
    // itself and keeps its 104.
    EXPECT_EQ((*adjusted)[3].open, 102);
    EXPECT_EQ((*adjusted)[4].open, 104);
    // Without the last argument the same request gives the stored price, so the adjustment reaches
    // neither the file nor later reads.
    EXPECT_EQ((*ReadLocalHistoryData(&request, &request.barQuery, kReadWindow))[3].open, 103);

    // Rolling adjusts a copy: the bars given stay as they were.
    const KLineArray days = Days(10);
    const BarRequestSpec weeks = disktest::BarQuery(kBarKindDay, 7, kStock);
    const KLineArray* rolled = BuildPeriodKLines(days.data(), 10, &weeks, kRollBufferA, kExRightsForward);
    ASSERT_NE(rolled, nullptr);
    // Index 0 is the Sunday alone, and index 1 the week from the 2nd to the 8th. It opens with the
    // bar of the 2nd, 101 less the dividend of 1, although the dividend falls within that same
    // week: the days are adjusted before they are rolled.
    EXPECT_EQ((*rolled)[1].open, 100);  // 2012-01-02
    EXPECT_EQ(days[1].open, 101);
    ClearExRightsData(TRUE);
}
