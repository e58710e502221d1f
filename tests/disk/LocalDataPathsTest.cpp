/*
 * Checks how local data paths are built: the roots taken from defaults or from the application
 * profile, the folders made on initialisation, the path for a code, kind, mode, folder and period,
 * and the opening and measuring of files. InitLocalDataPaths comes before the lookups, since until
 * it has run the after-hours root and the paths asked for here are empty. The two tables of
 * PathCase rows go through ExpectPaths, which hands each row to GetLocalDataFilePath and compares
 * the text. Lookups also make folders, so several tests check the disk after asking for a path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <vector>

#include "disk/files/LocalDataPaths.h"
#include "disk/files/MarketDisplayName.h"
#include "foundation/IniFile.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/foundation/FoundationFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace localpaths_test {

// The caller leaves out the closing backslash; it is added here so that the question is asked of a
// folder name.
bool IsFolder(const char* programPath) { return plat::PathExists(std::string(programPath) + "\\"); }

// The file a code, kind, mode, folder and period name.
struct PathCase {
    // May be null: some kinds name a file that belongs to no stock.
    const StockCode* code;
    WORD kind;
    int mode;
    // Null puts the file under the data root and its market folder; a given folder takes the place
    // of both.
    const char* folder;
    // The unit depends on the kind: days for day bars, five-minute bars for the five-minute kind.
    int period;
    const char* path;
};

// The expected path is printed on failure to tell the rows apart. Rows that expect an empty path
// print nothing there, so look at the compared values instead.
void ExpectPaths(std::span<const PathCase> cases) {
    for (const PathCase& c : cases) {
        EXPECT_EQ(GetLocalDataFilePath(c.code, c.kind, c.mode, c.folder, c.period), c.path) << c.path;
    }
}

}  // namespace localpaths_test

using localpaths_test::ExpectPaths;
using localpaths_test::IsFolder;
using localpaths_test::PathCase;

// The tests need roots that are unset at the start: two of them expect empty results before their
// own InitLocalDataPaths call. As the settings are read once, state left from an earlier test
// would break them.
class LocalDataPathsTest : public disktest::DiskTest {};

TEST_F(LocalDataPathsTest, DefaultRootsAndFolderTree) {
    EXPECT_EQ(GetAfterHoursDataRoot(), "");
    // After initialisation this kind gives notice.txt under the data root; before it there is no
    // root to build on and the path is empty.
    EXPECT_EQ(GetLocalDataFilePath(nullptr, kPacketFileTransfer, 0, nullptr, 0), "");
    InitLocalDataPaths();
    EXPECT_EQ(GetAfterHoursDataRoot(), "C:\\JolenStar\\data\\");
    EXPECT_EQ(GetIntradayDataRoot(), "C:\\JolenStar\\LOND\\dat\\");
    // With no profile the information folder is named duza. RootsFromTheApplicationProfile puts
    // another name in its place.
    for (const char* folder : {"C:\\JolenStar\\data\\qsinfo", "C:\\JolenStar\\data\\OTHER", "C:\\JolenStar\\LOND\\dat",
                               "C:\\JolenStar\\InfoData\\duza\\SHASE\\INFO2", "C:\\JolenStar\\InfoData\\duza\\SZNSE\\F10",
                               "C:\\JolenStar\\InfoData\\duza\\SHASE\\INFO1", "C:\\JolenStar\\InfoData\\duza\\spec"}) {
        EXPECT_TRUE(IsFolder(folder)) << folder;
    }
    // Read once: a profile set up later changes nothing.
    foundation_test::AppProfileScope app;
    app.Profile().WriteProfileString("数据读取路径", "盘后数据", "C:\\JolenStar\\other");
    InitLocalDataPaths();
    EXPECT_EQ(GetAfterHoursDataRoot(), "C:\\JolenStar\\data\\");
}

TEST_F(LocalDataPathsTest, RootsFromTheApplicationProfile) {
    foundation_test::AppProfileScope app;
    // Written without a closing backslash, while the root read back has one. File names are joined
    // straight to the root, so that backslash has to be there.
    app.Profile().WriteProfileString("数据读取路径", "盘后数据", "C:\\JolenStar\\hist");
    // This value is a bare name, not a path: it becomes the folder InfoData\mine.
    app.Profile().WriteProfileString("数据读取路径", "当前缺省资讯数据路径", "mine");
    InitLocalDataPaths();
    EXPECT_EQ(GetAfterHoursDataRoot(), "C:\\JolenStar\\hist\\");
    // The profile has no intraday entry at this point, so the default root stays although the
    // after-hours root was moved.
    EXPECT_EQ(GetIntradayDataRoot(), "C:\\JolenStar\\LOND\\dat\\");
    EXPECT_TRUE(IsFolder("C:\\JolenStar\\hist\\OTHER"));
    EXPECT_TRUE(IsFolder("C:\\JolenStar\\InfoData\\mine\\SZNSE\\INFO1"));
    // The empty intraday key is written so the user finds it.
    std::vector<CString> keys;
    IniReadSectionKeys("数据读取路径", keys, app.Profile().Path());
    EXPECT_NE(std::find(keys.begin(), keys.end(), CString("盘中数据")), keys.end());
    // The fallback "none" would come back if the key were absent, so an empty answer shows that
    // the key is there with an empty value.
    EXPECT_EQ(app.Profile().GetProfileString("数据读取路径", "盘中数据", "none"), "");
}

TEST_F(LocalDataPathsTest, FilePathsByKind) {
    InitLocalDataPaths();
    const StockCode sh = disktest::Code(0x1101, "600000");
    // Leading zeros are dropped from the file name, so this code gives 2001 and not 002001.
    const StockCode sz = disktest::Code(0x1201, "002001");
    const char* folder = "C:\\JolenStar\\import\\";
    // Blanks that end the path before its extension are trimmed, the
    // folder's too when the name is all blanks.
    const StockCode blankEnd = disktest::Code(0x1101, "60000 ");
    // Its row passes a folder that ends in a blank and a tab, with no backslash. Joining the two
    // blanks of the code and trimming the end leaves imp, and the extension then makes imp.tik.
    const StockCode allBlank = disktest::Code(0x1101, "  ");
    // Joined as plain text, this code and the next two would lead two folders up, one folder up
    // and to a drive. They expect an empty path, under the data root as well as under a given
    // folder.
    const StockCode climbing = disktest::Code(0x1101, "..\\..\\");
    const StockCode dots = disktest::Code(0x1101, "..");
    const StockCode drive = disktest::Code(0x1101, "C:x");
    // For day bars, periods 0 and 1 give day, 7 week, 30 month, 90 season and 360 year. The
    // five-minute rows with mode 2 multiply the period by five: 12 gives min60 and the extension
    // 60, 3 gives 15 and 24 gives 120. With mode 0 and a folder, the same period 12 gives a bare
    // name without extension. The file transfer row ignores its folder and stays under the data
    // root.
    const PathCase cases[] = {
        {&sh, kBarKindDay, 0, nullptr, 1, "C:\\JolenStar\\data\\国内股票-上证证券\\day\\600000.day"},
        {&sh, kBarKindDay, 0, nullptr, 0, "C:\\JolenStar\\data\\国内股票-上证证券\\day\\600000.day"},
        {&sh, kBarKindDay, 0, nullptr, 30, "C:\\JolenStar\\data\\国内股票-上证证券\\month\\600000.month"},
        {&sh, kBarKindDay, 0, nullptr, 7, "C:\\JolenStar\\data\\国内股票-上证证券\\week\\600000.week"},
        {&sh, kBarKindDay, 0, nullptr, 360, "C:\\JolenStar\\data\\国内股票-上证证券\\year\\600000.year"},
        {&sz, kBarKindDay, 1, nullptr, 90, "C:\\JolenStar\\data\\国内股票-深证证券\\season\\2001.season"},
        {&sh, kBarKindFiveMinutes, 0, nullptr, 1, "C:\\JolenStar\\data\\国内股票-上证证券\\min\\600000.nmn"},
        {&sh, kBarKindFiveMinutes, 0, folder, 12, "C:\\JolenStar\\import\\600000"},
        {&sh, kBarKindFiveMinutes, 2, folder, 12, "C:\\JolenStar\\import\\min60\\600000.60"},
        {&sh, kBarKindFiveMinutes, 2, folder, 3, "C:\\JolenStar\\import\\min15\\600000.15"},
        {&sh, kBarKindFiveMinutes, 2, folder, 24, "C:\\JolenStar\\import\\min120\\600000.120"},
        {&sh, kBarKindMinute, 0, folder, 1, "C:\\JolenStar\\import\\600000.nmn"},
        {&sh, kBarKindMinute, 0, nullptr, 1, "C:\\JolenStar\\data\\国内股票-上证证券\\min1\\600000.nmn"},
        {&sh, kPacketQuoteTicks, 0, folder, 0, "C:\\JolenStar\\import\\600000.tik"},
        {&blankEnd, kBarKindDay, 0, nullptr, 1, "C:\\JolenStar\\data\\国内股票-上证证券\\day\\60000.day"},
        {&allBlank, kPacketQuoteTicks, 0, "C:\\JolenStar\\imp \t", 0, "C:\\JolenStar\\imp.tik"},
        {&sh, kPacketAverageTrendDay, 0, nullptr, 0, "C:\\JolenStar\\data\\国内股票-上证证券\\tend\\600000.ten"},
        {&sh, kPacketBsoRecords, 0, nullptr, 0, "C:\\JolenStar\\data\\国内股票-上证证券\\tend\\600000.bso"},
        {&sh, kPacketFinance, 0, nullptr, 0, "C:\\JolenStar\\data\\国内股票-上证证券\\FINANCE\\600000.fin"},
        {&sh, kPacketBaseText, 0, nullptr, 0, "C:\\JolenStar\\data\\国内股票-上证证券\\BASE\\600000.txt"},
        {&sh, kPacketRanking81, 0, nullptr, 0, "C:\\JolenStar\\data\\国内股票-上证证券\\OTHER\\"},
        {&sh, kPacketFileTransfer, 0, folder, 0, "C:\\JolenStar\\data\\notice.txt"},
        {nullptr, 0x0B03, 0, nullptr, 0, "C:\\JolenStar\\data\\qlNew.txt"},
        {nullptr, 0x0B06, 0, nullptr, 0, "C:\\JolenStar\\data\\qtNew.txt"},
        {&sh, 0x0A01, 0, nullptr, 0, "C:\\JolenStar\\data\\国内股票-上证证券\\600000"},
        {nullptr, kBarKindDay, 0, nullptr, 0, ""},  // neither a code nor a folder
        // A code from a packet names no file outside its folder.
        {&climbing, kBarKindDay, 0, nullptr, 1, ""},
        {&dots, kBarKindMinute, 0, folder, 1, ""},
        {&drive, kPacketFinance, 0, nullptr, 0, ""},
    };
    ExpectPaths(cases);
    EXPECT_TRUE(IsFolder("C:\\JolenStar\\data\\国内股票-上证证券\\min1"));
    // The import folder is known only from the rows above, so it was the lookup of a mode 2 path
    // that made this subfolder.
    EXPECT_TRUE(IsFolder("C:\\JolenStar\\import\\min60"));
}

// A futures contract's bar files go by its month code; its other files,
// and codes without a month code, keep the code. A bar file stored under
// the full code serves until a month-code file exists.
TEST_F(LocalDataPathsTest, FuturesBarFilesGoByTheMonthCode) {
    InitLocalDataPaths();
    // The month code is the letters and the last two digits, without the year: CU2604 gives CU04
    // and IF1209 gives IF09.
    const StockCode copper = disktest::Code(0x4201, "CU2604");
    const StockCode index = disktest::Code(0x4610, "IF1209");
    // As long as a contract code but with no digits at its end, so there is no month to take and
    // the whole code is used.
    const StockCode letters = disktest::Code(0x4201, "CUALPB");
    const char* folder = "C:\\JolenStar\\import\\";
    const PathCase cases[] = {
        {&copper, kBarKindDay, 0, nullptr, 1, "C:\\JolenStar\\data\\期货-上海期货\\day\\CU04.day"},
        {&copper, kBarKindDay, 0, nullptr, 7, "C:\\JolenStar\\data\\期货-上海期货\\week\\CU04.week"},
        {&copper, kBarKindFiveMinutes, 0, nullptr, 1, "C:\\JolenStar\\data\\期货-上海期货\\min\\CU04.nmn"},
        {&copper, kBarKindMinute, 1, folder, 1, "C:\\JolenStar\\import\\CU04.nmn"},
        {&index, kBarKindDay, 0, nullptr, 1, "C:\\JolenStar\\data\\期货-大宗钢铁\\day\\IF09.day"},
        {&letters, kBarKindDay, 0, nullptr, 1, "C:\\JolenStar\\data\\期货-上海期货\\day\\CUALPB.day"},
        {&copper, kPacketQuoteTicks, 0, nullptr, 0, "C:\\JolenStar\\data\\期货-上海期货\\TICK\\CU2604.tik"},
        {&copper, kPacketTrendDay, 0, nullptr, 0, "C:\\JolenStar\\data\\期货-上海期货\\tend\\CU2604.ten"},
    };
    // Has to run before the files below are written: with CU2604.day on the disk, the first row
    // would get that name instead of CU04.day.
    ExpectPaths(cases);

    const CString full = "C:\\JolenStar\\data\\期货-上海期货\\day\\CU2604.day";
    const CString month = "C:\\JolenStar\\data\\期货-上海期货\\day\\CU04.day";
    ASSERT_TRUE(plat::ReplaceFileContents(full.str(), "old"));
    EXPECT_EQ(GetLocalDataFilePath(&copper, kBarKindDay, 0, nullptr, 1), full);
    ASSERT_TRUE(plat::ReplaceFileContents(month.str(), "new"));
    // Both files exist now, so the month-code file wins over the other and is not merely a
    // fallback.
    EXPECT_EQ(GetLocalDataFilePath(&copper, kBarKindDay, 0, nullptr, 1), month);
}

// A data folder deleted while the program runs is made again for the next
// file written into it, whatever the writer.
TEST_F(LocalDataPathsTest, ADeletedDataFolderIsMadeAgain) {
    InitLocalDataPaths();
    const StockCode sh = disktest::Code(0x1101, "600000");
    const CString day = GetLocalDataFilePath(&sh, kBarKindDay, 0, nullptr, 1);
    ASSERT_TRUE(plat::ReplaceFileContents(day.str(), "bars"));
    const CString other = MakeOtherDataFileName(0x1101, kPacketMassData);
    ASSERT_TRUE(plat::ReplaceFileContents(other.str(), "mass"));
    // Removes the market's whole folder, and with it both day and OTHER, so the two writers below
    // each start without their folder.
    std::filesystem::remove_all(plat::HostPath("C:\\JolenStar\\data\\国内股票-上证证券"));

    // The path is asked for again before the write, as the program would do, so the test does not
    // tell which of the two steps makes the folder.
    EXPECT_EQ(GetLocalDataFilePath(&sh, kBarKindDay, 0, nullptr, 1), day);
    EXPECT_TRUE(plat::ReplaceFileContents(day.str(), "again"));
    EXPECT_EQ(MakeOtherDataFileName(0x1101, kPacketMassData), other);
    CFile file;
    // The second writer goes through CFile instead of ReplaceFileContents. It needs modeCreate
    // because the file went with its folder.
    EXPECT_TRUE(file.Open(other, CFile::modeCreate | CFile::modeWrite));
}

TEST_F(LocalDataPathsTest, MarketFilesAndNames) {
    EXPECT_EQ(MakeOtherDataFileName(0x1101, kPacketRanking81), "");
    InitLocalDataPaths();
    EXPECT_EQ(MakeOtherDataFileName(0x1101, kPacketRanking81), "C:\\JolenStar\\data\\国内股票-上证证券\\OTHER\\1101.GEN");
    EXPECT_EQ(MakeOtherDataFileName(0x1101, kPacketMassData),
              "C:\\JolenStar\\data\\国内股票-上证证券\\OTHER\\901.MSS");
    // A kind without a file name of its own gives just the folder, closing backslash included.
    // This market has no display name either, so its type in hex, 1300, names the folder.
    EXPECT_EQ(MakeOtherDataFileName(0x1300, 0x0304), "C:\\JolenStar\\data\\1300\\OTHER\\");
    EXPECT_TRUE(IsFolder("C:\\JolenStar\\data\\1300\\OTHER"));

    EXPECT_EQ(StockCodeFileText(disktest::Code(0x1201, "002001")), "2001");
    EXPECT_EQ(StockCodeFileText(disktest::Code(0x1101, "600000")), "600000");
    // Letters in front protect the digits: only zeros at the start of the text are dropped.
    EXPECT_EQ(StockCodeFileText(disktest::Code(0x4101, "IF1206")), "IF1206");

    EXPECT_EQ(GetMarketDisplayName(0x1101), "国内股票-上证证券");
    // The low digits of the type do not matter: 0x110A gets the same name as 0x1101, and so both
    // share one folder.
    EXPECT_EQ(GetMarketDisplayName(0x110A), "国内股票-上证证券");
    EXPECT_EQ(GetMarketDisplayName(0x1300), "1300");
    EXPECT_EQ(GetMarketDisplayName(0x8300), "外汇-期汇");
    EXPECT_EQ(GetMarketDisplayName(0x4612), "期货-大宗钢铁");
}

TEST_F(LocalDataPathsTest, OpensAndMeasuresFiles) {
    const CString path = "C:\\JolenStar\\some.dat";
    // TRUE asks for an existing file, so a missing one gives null and is not created, as the size
    // of 0 below confirms.
    EXPECT_EQ(OpenLocalDataFile(path, TRUE), nullptr);
    EXPECT_EQ(OpenLocalDataFile("", FALSE), nullptr);
    // A missing file measures 0, the same as an empty one, so the size alone cannot tell whether a
    // file exists.
    EXPECT_EQ(GetLocalFileSize(path), 0U);
    plat::ReplaceFileContents(path.str(), "12345");
    EXPECT_EQ(GetLocalFileSize(path), 5U);
    EXPECT_NE(OpenLocalDataFile(path, TRUE), nullptr);
    EXPECT_EQ(GetLocalFileSize(path), 5U);
    // Creating empties an existing file.
    EXPECT_NE(OpenLocalDataFile(path, FALSE), nullptr);
    EXPECT_EQ(GetLocalFileSize(path), 0U);
}
