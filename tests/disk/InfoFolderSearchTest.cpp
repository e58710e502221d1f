#include "disk/info/InfoFolderSearch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoIndexApi.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/InfoFixture.h"

namespace infotest {
namespace info_folder_search_test {

// Two providers in "infopath.ini", one in "InfoTree.ini"; index files
// ".idx" in the folders and a sub-folder, other files beside them.
class InfoFolderSearchTest : public InfoTest {
protected:
    void SetUp() override {
        InfoTest::SetUp();
        IniWriteString("甲资讯", "上证F10资讯路径", "f10\\$code.idx;%s;txt", Setting("infopath.ini"));
        IniWriteString("乙资讯", "深证公告", "gg\\$code.IDX;%s;txt", Setting("infopath.ini"));
        IniWriteString("乙资讯", "无模板", "只有一段", Setting("infopath.ini"));
        IniWriteString("树", "要闻", "yw.idx;%s", Setting("InfoTree.ini"));
        Write("甲资讯\\上证F10资讯路径\\600000.idx",
              {Record(20240301, "财务摘要", "600000.txt"), Record(20240302, "公司概况")});
        // Another stock's item of the same title and date is another hit.
        Write("甲资讯\\上证F10资讯路径\\600002.idx", {Record(20240301, "财务摘要", "600002.txt")});
        Write("甲资讯\\上证F10资讯路径\\sub\\600001.idx", {Record(20240305, "年度财务报告")});
        Write("甲资讯\\上证F10资讯路径\\600000.txt", {Record(20240301, "财务摘要 正文")});
        Write("乙资讯\\深证公告\\000001.idx", {Record(20240310, "财务 快报"), Author(Record(20240311, "季报"), "证券甲")});
        Write("树\\要闻\\yw.idx", {Record(20240320, "市场要闻")});
        plat::ReplaceFileContents((Data() + "树\\要闻\\empty.idx").GetString(), "");
    }

    static CString Data() { return GetAppPath(kPathInfoData); }
    static void Write(const char* path, const std::vector<InfoIndexRecord>& records) {
        plat::CreateFolders((Data() + path).Left((Data() + path).ReverseFind('\\')).GetString());
        plat::ReplaceFileContents((Data() + path).GetString(), EncodeInfoIndexFile(records));
    }
    static InfoIndexRecord Author(InfoIndexRecord record, const std::string& name) {
        record.bytes[0] = InfoIndexRecord::kWithAttachments;
        PutText(record, InfoIndexRecord::kAuthorOffset, name);
        return record;
    }
    // The hits' titles and path entries, in file order.
    std::vector<std::string> Hits() const {
        int count = 0;
        std::vector<std::string> hits;
        for (const InfoFavRecord& hit : ReadWholeRecordFile(&count, target_.resultFile)) {
            hits.push_back(std::string(hit.record.Title().GetString()) + "|" + hit.pathEntry);
        }
        return hits;
    }
    int Search() {
        InfoFolderSearch search(target_);
        search.SearchPathFiles();
        return search.HitCount();
    }

    // A target of the keywords (none: the dates) with its result file.
    static InfoSearchTarget Target(std::vector<CString> keywords, const char* file) {
        InfoSearchTarget target;
        target.keywords = std::move(keywords);
        target.resultFile = GetInfoSearchFolder() + file;
        return target;
    }

    InfoSearchTarget target_ = Target({}, "财务.fav");
};

TEST_F(InfoFolderSearchTest, KeywordsFindTitlesInEveryPathFileFolderAndSubFolder) {
    std::vector<std::string> read;
    target_.keywords = {"财务"};
    target_.status = [&](const CString& path) { read.emplace_back(path.GetString()); };
    EXPECT_EQ(Search(), 4);
    // Sections from the last: "乙资讯" before "甲资讯".
    std::vector<std::string> hits = Hits();
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0], "财务 快报|%s特色资讯路径;乙资讯;深证公告;infopath.ini");
    std::sort(hits.begin() + 1, hits.end());
    EXPECT_EQ(hits[1], "财务摘要|%s特色资讯路径;甲资讯;上证F10资讯路径;infopath.ini");
    EXPECT_EQ(hits[2], hits[1]);
    EXPECT_EQ(hits[3], "年度财务报告|%s特色资讯路径;甲资讯;上证F10资讯路径;infopath.ini");
    // Only index files are read, the empty one among them.
    EXPECT_EQ(read.size(), 6u);
    for (const std::string& path : read) EXPECT_NE(path.find(".idx"), std::string::npos) << path;

    // Every word must occur; the same search again adds nothing twice.
    target_.keywords = {"财务", "年度"};
    EXPECT_EQ(Search(), 0);
    target_.keywords = {"财务"};
    EXPECT_EQ(Search(), 0);
    EXPECT_EQ(Hits().size(), 4u);
}

TEST_F(InfoFolderSearchTest, DatesAndAuthorsChooseTheirRecords) {
    target_.from = 20240305;
    target_.to = 20240311;
    EXPECT_EQ(Search(), 3);
    target_ = Target({"证券"}, "证券.fav");
    target_.byAuthor = true;
    EXPECT_EQ(Search(), 1);
    EXPECT_EQ(Hits().front().substr(0, 4), "季报");
    // Neither keywords nor dates: nothing is read.
    target_ = Target({}, "空.fav");
    EXPECT_EQ(Search(), 0);
    EXPECT_FALSE(plat::PathExists(target_.resultFile.GetString()));
}

TEST_F(InfoFolderSearchTest, FoldersAreTakenWithAnySeparatorsAndAMissingOneGivesNothing) {
    target_.keywords = {"财务"};
    InfoFolderSearch search(target_);
    CString folder = Data() + "甲资讯\\上证F10资讯路径";
    folder.Replace('\\', '/');
    search.SearchIndexFiles(folder + "\\\\\\", "甲资讯", "上证F10资讯路径", "infopath.ini", ".IDX");
    EXPECT_EQ(search.HitCount(), 3);
    search.SearchIndexFiles(Data() + "没有", "甲资讯", "没有", "infopath.ini", ".idx");
    EXPECT_EQ(search.HitCount(), 3);
}

TEST_F(InfoFolderSearchTest, ALinkToAFolderIsNotFollowed) {
    const CString folder = Data() + "甲资讯\\上证F10资讯路径";
    std::filesystem::create_directory_symlink(plat::HostPath(folder.GetString()),
                                              plat::HostPath((folder + "\\back").GetString()));
    target_.keywords = {"财务"};
    int read = 0;
    target_.status = [&read](const CString&) { ++read; };
    InfoFolderSearch search(target_);
    search.SearchIndexFiles(folder, "甲资讯", "上证F10资讯路径", "infopath.ini", ".idx");
    EXPECT_EQ(read, 3) << "the folder's files once, not again through its link";
    EXPECT_EQ(search.HitCount(), 3);
}

// A kept favourite whose path entry fills its field has no terminator:
// it is read to the field's end and no further.
TEST_F(InfoFolderSearchTest, AFullPathEntryInTheResultFileIsReadToItsFieldsEnd) {
    InfoFavRecord kept;
    std::fill(std::begin(kept.pathEntry), std::end(kept.pathEntry), 'x');
    ASSERT_TRUE(plat::ReplaceFileContents(target_.resultFile.GetString(),
                                          std::string(reinterpret_cast<const char*>(&kept), sizeof kept)));
    target_.keywords = {"财务"};
    EXPECT_EQ(Search(), 4);
    EXPECT_EQ(Hits().size(), 5u);
}

TEST_F(InfoFolderSearchTest, AStopEndsTheSearchAfterTheFileBeingReadAndKeepsItsHits) {
    for (const int stop : {kInfoSearchStop, kInfoSearchStopAndClose}) {
        std::atomic<int> state{kInfoSearchRunning};
        target_ = Target({"财务"}, (std::to_string(stop) + ".fav").c_str());
        target_.state = &state;
        int read = 0;
        target_.status = [&](const CString&) {
            ++read;
            state = stop;
        };
        EXPECT_EQ(Search(), 0);
        EXPECT_EQ(read, 1);
    }
    // Stopped after its first file has been filtered, the hits of that file stay.
    std::atomic<int> state{kInfoSearchRunning};
    target_ = Target({"财务"}, "停.fav");
    target_.state = &state;
    int read = 0;
    target_.status = [&](const CString&) {
        if (++read == 2) state = kInfoSearchStop;
    };
    EXPECT_EQ(Search(), 1);
    EXPECT_EQ(read, 2);
}

// Hits are appended many at a time: a search with more hits than one
// append takes keeps every one, in the order the files gave them.
TEST_F(InfoFolderSearchTest, ManyHitsAreAllAppendedInOrder) {
    std::vector<InfoIndexRecord> records;
    for (int i = 0; i < 300; ++i) records.push_back(Record(20240301, "财务" + std::to_string(i)));
    Write("树\\要闻\\many.idx", records);
    target_.keywords = {"财务"};
    EXPECT_EQ(Search(), 304);
    const std::vector<std::string> hits = Hits();
    ASSERT_EQ(hits.size(), 304u);
    // "InfoTree.ini" is searched after the four hits of "infopath.ini".
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(hits[4 + i], "财务" + std::to_string(i) + "|%s特色资讯路径;树;要闻;InfoTree.ini");
    }
}

}  // namespace info_folder_search_test
}  // namespace infotest
