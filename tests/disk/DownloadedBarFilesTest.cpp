/*
 * Checks how downloaded bars are put into local history files, either merged by date range or
 * written over the old content. Helpers build bars from lists of dates, encode them as file bytes
 * and read the dates back from disk. The merge is tested first in memory and then through files,
 * where a failed merge, a failed write or a killed process must leave a complete file behind. The
 * last test covers the replacing path with its byte swapping, and the shortening of trend records.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "disk/files/BarFiles.h"
#include "disk/install/DownloadedBarFiles.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"

namespace downloadedbars_test {

using disktest::Bar;

const StockCode kDownloadStock = disktest::Code(0x1101, "600000");
// HeldMergeVersion is a free function without access to path_, so it reads this fixed path. A test
// checks that the two are equal.
const char kDownloadDayFile[] = "C:\\JolenStar\\data\\国内股票-上证证券\\day\\600000.day";

// Dates are kept in the given order, which lets a test pass a wrongly ordered range. The open
// serves as a mark that tells one set of bars from another.
KLineArray DatedBars(std::initializer_list<std::int32_t> dates, std::int32_t open = 100) {
    KLineArray bars;
    for (const std::int32_t date : dates) bars.push_back(Bar(date, open));
    return bars;
}

std::string BarBytes(const KLineArray& bars) { return EncodeBars(bars.data(), static_cast<int>(bars.size())); }

// The result of DecodeBars is not checked, so content that is not whole bars shows up as a list of
// dates that does not match.
std::vector<std::int32_t> FileDates(const CString& path) {
    KLineArray held;
    DecodeBars(disktest::ReadProgramFile(path), held);
    return disktest::Times(held);
}

class DownloadedBarFilesTest : public disktest::DiskTest {
protected:
    // The data paths have to be initialised before the file path is asked for.
    void SetUp() override {
        DiskTest::SetUp();
        InitLocalDataPaths();
        path_ = DownloadedDataFilePath(kDownloadStock, 0x10, CString());
    }
    CString path_;
};

// The answer's period names the kind of file: one of another kind (0x505
// the notice file) names none.
TEST_F(DownloadedBarFilesTest, OnlyDownloadPeriodsNameAFile) {
    EXPECT_NE(path_, "");
    for (const DWORD period : {0x30u, 0xC0u, 0x304u}) EXPECT_NE(DownloadedDataFilePath(kDownloadStock, period, CString()), "") << period;
    // The low 16 bits of 0x10010 are 0x0010, a valid period, so the period must be compared in
    // full and not cut to a WORD.
    for (const DWORD period : {0x505u, 0x0B03u, 0x10010u}) EXPECT_EQ(DownloadedDataFilePath(kDownloadStock, period, CString()), "") << period;
}

// Received bars replace the old ones from their first date to their last, both included. With 3 to
// 6 received, old bar 3 is dropped while 1, 2, 10 and 11 stay. Old bars inside the range go even
// if no received bar has their date: 1 and 9 remove 2 and 3.
TEST_F(DownloadedBarFilesTest, RangesReplaceTheOldBarsTheyCover) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> old;
        std::initializer_list<std::int32_t> received;
        std::vector<std::int32_t> merged;  // empty: fails
    } cases[] = {
        {"inside", {1, 2, 3, 10, 11}, {3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 10, 11}},
        {"before all", {10, 11}, {3, 4}, {3, 4, 10, 11}},
        {"after all", {1, 2}, {3, 4}, {1, 2, 3, 4}},
        {"over all", {2, 3}, {1, 9}, {1, 9}},
        {"no old bars", {}, {5, 6}, {5, 6}},
        {"last below first", {1, 2}, {6, 3}, {}},
    };
    for (const Case& c : cases) {
        KLineArray old;
        for (const std::int32_t date : c.old) old.push_back(Bar(date));
        const KLineArray received = DatedBars(c.received, 7);
        RecordBuffer40 result;
        const bool merged = MergeBarRecords(old.data(), static_cast<int>(old.size()), received.data(),
                                            static_cast<int>(received.size()), result);
        EXPECT_EQ(merged, !c.merged.empty()) << c.name;
        // For the failing case the expected list is empty, so a failed merge must also leave no
        // records in the result.
        const KLineArray got(result.Data(), result.Data() + result.Count());
        EXPECT_EQ(disktest::Times(got), c.merged) << c.name;
    }
    // Minute numbers pass 2^31: dates compare unsigned.
    const KLineArray old = DatedBars({2112312400});
    // As a signed number this time is negative, -2089817296, and would sort before the old bar
    // instead of after it.
    const KLineArray received = DatedBars({static_cast<std::int32_t>(2205150000u)});
    RecordBuffer40 result;
    ASSERT_TRUE(MergeBarRecords(old.data(), 1, received.data(), 1, result));
    EXPECT_EQ(result.Data()[0].time, 2112312400);
}

TEST_F(DownloadedBarFilesTest, MergedFilesTakeTheReceivedBarsOrStayWhenTheMergeFails) {
    EXPECT_EQ(path_, kDownloadDayFile);
    ASSERT_TRUE(MergeDownloadedBars(path_, BarBytes(DatedBars({1, 2}))));
    EXPECT_EQ(FileDates(path_), (std::vector<std::int32_t>{1, 2})) << "a missing file takes the bars";
    ASSERT_TRUE(MergeDownloadedBars(path_, BarBytes(DatedBars({2, 3}))));
    EXPECT_EQ(FileDates(path_), (std::vector<std::int32_t>{1, 2, 3}));

    const std::string before = disktest::ReadProgramFile(path_);
    // The last date is below the first, so the range is refused before the file changes.
    EXPECT_FALSE(MergeDownloadedBars(path_, BarBytes(DatedBars({9, 4}))));
    EXPECT_EQ(disktest::ReadProgramFile(path_), before) << "a failed merge keeps the local history";
    {
        // The merged file would hold seven bars, 280 bytes, which is over the limit of 100. The
        // inner block ends the limit before the later writes.
        const testsupport::FileSizeLimit full(100);
        EXPECT_FALSE(MergeDownloadedBars(path_, BarBytes(DatedBars({5, 6, 7, 8}))));
    }
    EXPECT_EQ(disktest::ReadProgramFile(path_), before) << "a merge that cannot be written keeps the file";

    // Bars take 40 bytes, so 45 bytes cannot be decoded as a history and there is nothing to merge
    // with.
    ASSERT_TRUE(plat::ReplaceFileContents(path_.str(), std::string(45, 'x')));
    ASSERT_TRUE(MergeDownloadedBars(path_, BarBytes(DatedBars({4}))));
    EXPECT_EQ(FileDates(path_), (std::vector<std::int32_t>{4})) << "a file of no whole bars is replaced";
}

// Version v of the file: bars 1, 2, 3, 10, 11 with 3..6 merged in from
// version v, all opening at v.
std::optional<int> HeldMergeVersion(int reported) {
    KLineArray held;
    if (!DecodeBars(disktest::ReadProgramFile(kDownloadDayFile), held)) return std::nullopt;
    if (disktest::Times(held) != std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 10, 11}) return std::nullopt;
    // A kill may come after the file was replaced but before the merge was reported, so the next
    // version is as valid as the reported one.
    for (const int version : {reported, reported + 1}) {
        // Positions 2 and 5 hold bars 3 and 6, the two ends of the merged range. Both must carry
        // the same version, so a mix of two merges is not accepted.
        if (held[2].open == version && held[5].open == version) return version;
    }
    return std::nullopt;
}

TEST_F(DownloadedBarFilesTest, AKilledMergeLeavesTheOldOrTheNewFile) {
    const auto merge = [this](int version) {
        return MergeDownloadedBars(path_, BarBytes(DatedBars({3, 4, 5, 6}, version)));
    };
    // Merging version 0 as well gives the file a state HeldMergeVersion recognises even if the
    // first merge is killed before it changes anything.
    const auto reset = [this] {
        ASSERT_TRUE(plat::ReplaceFileContents(path_.str(), BarBytes(DatedBars({1, 2, 3, 10, 11}))));
        ASSERT_TRUE(MergeDownloadedBars(path_, BarBytes(DatedBars({3, 4, 5, 6}, 0))));
    };
    reset();
    testsupport::KillLoop kills(2203);
    const testsupport::KillFigures figures = kills.Run(testsupport::KillCount(20), merge, HeldMergeVersion, reset);
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
}

TEST_F(DownloadedBarFilesTest, ReplacedDataIsWrittenAsReceivedSwappedOrShortened) {
    const KLineArray bars = DatedBars({20120515});
    ASSERT_TRUE(ReplaceDownloadedData(path_, 0x10, BarBytes(bars), {}));
    EXPECT_EQ(disktest::ReadProgramFile(path_), BarBytes(bars));

    DownloadedDataOptions swap;
    // Swapping reverses the bytes within a four-byte value, as the first one shows, and leaves the
    // last eight of the 40 bytes alone.
    swap.swapBytes = true;
    ASSERT_TRUE(ReplaceDownloadedData(path_, 0x10, BarBytes(bars), swap));
    const std::string swapped = disktest::ReadProgramFile(path_);
    ASSERT_EQ(swapped.size(), 40u);
    EXPECT_EQ(swapped.substr(0, 4), std::string("\x01\x33\x03\xc3", 4)) << "20120515 is 0x013303C3";
    EXPECT_EQ(swapped.substr(32), BarBytes(bars).substr(32)) << "the last eight bytes stay";

    // Two trend records with n = 2 and n = 0 (210 + 170 bytes) shorten to
    // 162 + 122 bytes; a third that would pass the data is left out.
    std::string trend(210 + 170 + 170, '\0');
    trend[0] = 'a';
    // The count n at offset 168 sets the record's length, 170 + 20 * n, so the second record
    // starts at 210. Shortening takes 48 bytes out before the count, which moves it to offset 120
    // and gives 122 + 20 * n.
    trend[168] = 2;
    trend[170] = 'e';
    trend[210] = 'b';
    trend[210 + 168] = 0;
    // Nine entries would need 170 + 180 = 350 bytes, but only 170 are left from offset 380.
    trend[380 + 168] = 9;
    const std::string shortened = ShortTrendRecords(trend);
    ASSERT_EQ(shortened.size(), 162u + 122u);
    EXPECT_EQ(shortened[0], 'a');
    EXPECT_EQ(shortened[120], 2);
    EXPECT_EQ(shortened[122], 'e');
    EXPECT_EQ(shortened[162], 'b');
}

}  // namespace downloadedbars_test
