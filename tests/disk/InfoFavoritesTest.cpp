/*
 * Checks the favorites file, a plain run of 520-byte records, and the helpers that read, empty and
 * delete such files. Each test works on the same path inside the favorites folder, sets up content
 * through the host file system or AddToFavorites, and then compares results and raw bytes. Return
 * values matter as much as content, since 0 stands both for a refusal and for an item that is
 * already there.
 */
#include "disk/info/InfoFavoritesApi.h"

#include <fstream>
#include <iterator>

#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/InfoFixture.h"

namespace infotest {
namespace info_favorites_test {

// A file that cannot be opened reads as an empty string, so tests that expect no content also ask
// Exists whether the file is there.
std::string ReadHostFile(const CString& path) {
    std::ifstream in(plat::HostPath(path.GetString()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const CString& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the tested code opens the file.
    std::ofstream(plat::HostPath(path.GetString()), std::ios::binary) << bytes;
}

bool Exists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

class InfoFavoritesTest : public InfoTest {
protected:
    const CString file_ = GetFavoritesFolder(nullptr) + "最近收藏.fav";
};

TEST_F(InfoFavoritesTest, AnItemIsAddedOnceWithItsStockAndPathEntry) {
    const StockCode stock = Code(0x1101, "600000");
    const InfoIndexRecord record = Record(20240315, "Quarterly 报告", "r.htm", 93000);
    ASSERT_EQ(AddToFavorites(&record, &stock, "%sF10资讯路径", "巨潮资讯", "", "infopath.ini", file_), 1);
    // The same title in other letter case, date and time is the same item.
    const InfoIndexRecord again = Record(20240315, "QUARTERLY 报告", "other.htm", 93000);
    EXPECT_EQ(IsInFavorites(&again, file_), 1);
    EXPECT_EQ(AddToFavorites(&again, nullptr, "", "", "", "", file_), 0);
    const InfoIndexRecord later = Record(20240315, "Quarterly 报告", "r.htm", 93001);
    EXPECT_EQ(IsInFavorites(&later, file_), 0);
    ASSERT_EQ(AddToFavorites(&later, nullptr, "", "", "", "", file_), 1);

    const std::string bytes = ReadHostFile(file_);
    // Two records of 520 bytes: 256 for the index record, 8 for the stock and 256 for the path
    // entry.
    ASSERT_EQ(bytes.size(), 1040u);
    EXPECT_EQ(bytes.substr(0, 256), std::string(reinterpret_cast<const char*>(record.bytes), 256));
    EXPECT_EQ(bytes.substr(256, 8), std::string(reinterpret_cast<const char*>(&stock), 8));
    // The four texts are joined by semicolons, an empty one becomes a single space, and zeros fill
    // the rest. The %s is stored as it stands.
    std::string entry = "%sF10资讯路径;巨潮资讯; ;infopath.ini";
    entry.resize(256, '\0');
    EXPECT_EQ(bytes.substr(264, 256), entry);
    // The second item was added without a stock, so its stock field, 256 bytes into the second
    // record, is all zeros.
    EXPECT_EQ(bytes.substr(520 + 256, 8), std::string(8, '\0'));

    EXPECT_EQ(AddToFavorites(nullptr, nullptr, "", "", "", "", file_), 0);
    EXPECT_EQ(AddToFavorites(&record, nullptr, "", "", "", "", ""), 0);
}

TEST_F(InfoFavoritesTest, RecordFilesReadWholeOrNotAtAll) {
    WriteHostFile(file_, std::string(1040, 'r'));
    int count = 0;
    EXPECT_EQ(ReadWholeRecordFile(&count, file_).size(), 2u);
    EXPECT_EQ(count, 2);
    // A length that is no multiple of 520 gives none and stays.
    WriteHostFile(file_, std::string(1000, 'r'));
    EXPECT_TRUE(ReadWholeRecordFile(&count, file_).empty());
    // For a length that does not fit, count receives the byte length, not a number of records.
    // Callers have to look at the returned list first.
    EXPECT_EQ(count, 1000);
    EXPECT_TRUE(Exists(file_));
    // An empty file gives none and goes.
    WriteHostFile(file_, "");
    EXPECT_TRUE(ReadWholeRecordFile(&count, file_).empty());
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(Exists(file_));
    EXPECT_TRUE(ReadWholeRecordFile(&count, file_).empty());
    EXPECT_TRUE(ReadWholeRecordFile(&count, "").empty());
}

TEST_F(InfoFavoritesTest, FilesAreRemovedOrEmptied) {
    WriteHostFile(file_, "content");
    EXPECT_EQ(RemoveOrEmptyFile(file_, FALSE), 1);
    EXPECT_EQ(ReadHostFile(file_), "");
    EXPECT_TRUE(Exists(file_));
    EXPECT_EQ(RemoveOrEmptyFile(file_, TRUE), 1);
    EXPECT_FALSE(Exists(file_));
    // What cannot be deleted is logged; what cannot be opened is left.
    EXPECT_EQ(RemoveOrEmptyFile(file_, TRUE), 0);
    EXPECT_NE(ReadHostFile(GetAppPath(kPathSetting) + "runlog.dat")
                  .find("模块：VeDoded  文件：zelanysistextdata 行：899 \r\n\t\t\t描述：" + std::string(file_) +
                        "Cann't Remove!"),
              std::string::npos);
    // Emptying a missing file fails and must not create it, which the next check confirms.
    EXPECT_EQ(RemoveOrEmptyFile(file_, FALSE), 0);
    EXPECT_FALSE(Exists(file_));
    EXPECT_EQ(RemoveOrEmptyFile("", TRUE), 0);
}

}  // namespace info_favorites_test
}  // namespace infotest
